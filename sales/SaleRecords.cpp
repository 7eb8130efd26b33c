#include "sales/SaleRecords.h"

#include "sales/SalesData.h"

SaleRecords &saleRecords()
{
    return salesData();
}
