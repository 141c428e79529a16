#pragma once
// The program's exceptions. Each carries the exact message the user sees in the error box.
#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// Raised by the settings store, with one of its three messages.
class ERegistryException : public AppError {
public:
    using AppError::AppError;
};
