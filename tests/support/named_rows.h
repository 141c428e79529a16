#pragma once
// Rows of a parameterised test carry a `name`: it names the test of each row (in ctest's
// list and in its failures).
//   INSTANTIATE_TEST_SUITE_P(Rows, Suite, ::testing::ValuesIn(kRows), RowName());
#include <gtest/gtest.h>
#include <string>

struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return info.param.name;
    }
};
