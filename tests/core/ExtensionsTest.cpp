#include "core/Extensions.h"

#include <gtest/gtest.h>

#include <string>

// A screen's tabs come from several areas that register in whatever order the library's files
// load: the order numbers alone decide where each tab goes, and equal numbers keep the order
// they were added in.
TEST(Extensions, FillersRunByOrderThenByArrival)
{
    Extension<void(std::string &)> tabs;
    tabs.add(30, [](std::string &shown) { shown += "Cheques "; });
    tabs.add(10, [](std::string &shown) { shown += "Dados "; });
    tabs.add(20, [](std::string &shown) { shown += "Contas a Receber "; });
    tabs.add(10, [](std::string &shown) { shown += "Endereço "; });

    std::string shown;
    tabs.forEach(shown);
    EXPECT_EQ(shown, "Dados Endereço Contas a Receber Cheques ");
}

TEST(Extensions, AnUnfilledSlotDoesNothingAndOffersNoAction)
{
    Extension<int(int)> openSale;
    EXPECT_TRUE(openSale.empty());
    EXPECT_FALSE(openSale.one());
    openSale.forEach(7); // nothing to call

    openSale.add(50, [](int id) { return id * 2; });
    openSale.add(10, [](int id) { return id + 1; });
    ASSERT_TRUE(openSale.one());
    EXPECT_EQ(openSale.one()(7), 8); // the lowest order answers
}
