#pragma once

#include <QString>

class BenchDatabase;

// A shop's catalogue in a benchmark database: products of company 1, each with its stock row
// and one supplier link (every tenth product a second one), spread over 40 sectors and 20 brands
// and described from a small vocabulary so that word searches find a realistic share. Product
// i has id i and barcode "789" followed by i in ten digits; every 25th product is inactive.
// The product, sale and stock benchmarks share it.
namespace ProductCatalogue {

constexpr int kSuppliers = 500;

void fill(BenchDatabase &database, int products);

// The barcode of product i.
QString barcode(int product);

} // namespace ProductCatalogue
