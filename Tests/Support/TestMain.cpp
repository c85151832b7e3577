/*
 * Entry point: parses GoogleTest flags, registers the module environment, then runs every test.
 */
#include "Support/ModuleTestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QuorifyTest::RegisterModuleTestEnvironment();
    return RUN_ALL_TESTS();
}
