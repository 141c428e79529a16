#pragma once
// Raised when an index lies outside the range of an array.
#include "platform/app_error.h"

class ERangeError : public AppError {
public:
    using AppError::AppError;
};
