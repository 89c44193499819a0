#!/usr/bin/env bash
# Our tests run under GoogleTest. QtTest's checking macros (QVERIFY, QCOMPARE, QTRY_*) only
# print and return when they fail outside a QtTest run, so a GoogleTest case using them passes
# whatever happens. Wait with QTest::qWaitFor and assert with ASSERT_TRUE / EXPECT_EQ instead.
set -uo pipefail
tests=$1
found=$(grep -rlE '#include <gtest/gtest.h>' "$tests" --include='*.cpp' --include='*.h' |
        xargs -r grep -nE '\b(QVERIFY2?|QCOMPARE|QTRY_[A-Z_]+)\s*\(' || true)
if [ -n "$found" ]; then
    echo "QtTest checking macros in GoogleTest sources (they cannot fail a test there):"
    echo "$found"
    exit 1
fi
echo "no QtTest checking macros in GoogleTest sources"
