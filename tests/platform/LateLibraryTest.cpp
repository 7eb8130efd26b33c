#include "platform/os/LateLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

// A library loaded when first needed: its functions found by name, and a library or a function
// that is not there said in Portuguese, naming it, with the pointer left null.
TEST(LateLibraryTest, FindsFunctionsAndNamesWhatIsMissing)
{
    LateLibrary libc("libc.so.6");
    decltype(&std::strlen) length = nullptr;
    libc.find(length, "strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("brenta"), 6u);
    EXPECT_TRUE(libc.complete());
    EXPECT_TRUE(libc.problem().isEmpty());

    decltype(&std::strlen) missing = &std::strlen;
    libc.find(missing, "nao_ha_esta_funcao");
    EXPECT_EQ(missing, nullptr);
    EXPECT_FALSE(libc.complete());
    EXPECT_EQ(libc.problem(), "a biblioteca libc.so.6 não tem a função nao_ha_esta_funcao");

    LateLibrary none("libnaoexiste.so.9");
    decltype(&std::strlen) found = &std::strlen;
    none.find(found, "strlen");
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(none.complete());
    EXPECT_TRUE(none.problem().startsWith("a biblioteca libnaoexiste.so.9 não pôde ser carregada ("))
        << none.problem().toStdString();
}
