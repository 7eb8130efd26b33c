#pragma once

// The design texts of some of the second module's datasets: the select lists and joins that
// their query methods extend with conditions and an order, so that a query answers the columns
// its dataset declares. Each is defined beside its dataset's declaration.
namespace DMClient2Selects {

// Products.

} // namespace DMClient2Selects
