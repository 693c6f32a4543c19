#pragma once

#include <gtest/gtest.h>

#include <string>

namespace miragedots::testing {

// The test's name for a row of a table of cases that carries its own
// `name`, as the last argument of INSTANTIATE_TEST_SUITE_P.
struct ByName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};

}  // namespace miragedots::testing
