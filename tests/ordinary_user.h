// Checks that depend on permission bits, which do not stop root.
#pragma once

#include <functional>
#include <string>

#include "tests/session.h"

namespace dai::test {

// Runs `checks` as an ordinary user: as it is when the tests do not run as
// root, else in a child process as the user nobody (the folder is opened to
// all first). `checks` returns what failed, empty when all held; a failure,
// or a child that cannot become nobody (a skip), is reported to gtest.
void AsOrdinaryUser(const TempFolder& folder, const std::function<std::string()>& checks);

}  // namespace dai::test
