#include "platform/devices/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

// A library loaded at run time by its ABI name: its functions found by name into typed
// pointers; a function or a library that is not there leaves the pointer null and says why.
TEST(DynamicLibraryTest, FindsFunctionsByNameAndSaysWhatIsMissing)
{
    DynamicLibrary libc;
    ASSERT_TRUE(libc.load(QStringLiteral("libc.so.6"))) << libc.erro().toStdString();
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(libc.find(length, "strlen"));
    EXPECT_EQ(length("brenta"), 6u);

    decltype(&std::strlen) missing = &std::strlen;
    EXPECT_FALSE(libc.find(missing, "nao_ha_esta_funcao"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(libc.erro().contains("nao_ha_esta_funcao")) << libc.erro().toStdString();

    DynamicLibrary none;
    EXPECT_FALSE(none.load(QStringLiteral("libnaoexiste.so.9")));
    EXPECT_TRUE(none.erro().contains("libnaoexiste.so.9")) << none.erro().toStdString();
    decltype(&std::strlen) found = &std::strlen;
    EXPECT_FALSE(none.find(found, "strlen"));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(none.erro().isEmpty());
}
