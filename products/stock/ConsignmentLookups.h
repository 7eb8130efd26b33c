#pragma once

class ClientDataSet;

// A seller's consignment as the stock count imports its balance: its items with the quantities
// sent, returned and settled. The sales reports module (SalesReportsData) is one; the stock
// count includes this header, not the module's, and reaches them through consignmentLookups().
class ConsignmentLookups
{
public:
    ConsignmentLookups(const ConsignmentLookups &) = delete;
    ConsignmentLookups &operator=(const ConsignmentLookups &) = delete;

    // The items of one seller consignment of the current company, with the product's barcode
    // and stock (cdsVendedorConsigRel).
    virtual bool SelecionaVendedorConsignadoIDItens(int pID) = 0;

    ClientDataSet *cdsVendedorConsigRel = nullptr;

protected:
    ConsignmentLookups() = default;
    ~ConsignmentLookups() = default;
};

// The consignment lookups of the sales reports module, made at start with it. Reaching them
// before the module is made is a programming error: the sales area names the function that
// answers it when the library loads.
ConsignmentLookups &consignmentLookups();
void provideConsignmentLookups(ConsignmentLookups &(*provider)());
