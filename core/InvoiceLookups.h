#pragma once

class ClientDataSet;

// The invoices' items as the label import reads them: the quantity and value of an invoice's
// items and the items themselves. The invoicing module (InvoicingData) is one; a file below the
// fiscal area that needs only these includes this header and reaches them through
// invoiceLookups().
class InvoiceLookups
{
public:
    InvoiceLookups(const InvoiceLookups &) = delete;
    InvoiceLookups &operator=(const InvoiceLookups &) = delete;

    // The invoice's items into DMServer->sdsNotaFiscalItem.
    virtual bool SelecionaNotaFiscalItemID_Nota_SDS(int iIDNota) = 0;
    // The sums of the quantities and of the values of the invoice's items (both 0 without
    // items); true when the quantities sum above 0.
    virtual bool TotalItensNotaFiscal_Qtd_ValorProdutos(int iID_NotaFiscal, double &dQtd,
                                                        double &dTotalProduto) = 0;

protected:
    InvoiceLookups() = default;
    ~InvoiceLookups() = default;
};

// The invoice lookups of the invoicing module, made at start with it. Reaching them before the
// module is made is a programming error; the fiscal area names the function that answers it
// when the library loads.
InvoiceLookups &invoiceLookups();
void provideInvoiceLookups(InvoiceLookups &(*provider)());
