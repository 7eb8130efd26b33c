#pragma once

#include "data/DataModule.h"

#include <QString>

class TTucaNFe;
struct TEmit;

// The entry of received NF-e documents: their issuers as suppliers or customers of the selected
// company, and the documents as entry notas or sales. Made at start with the other data modules
// and reached through nfeImportData(). It shows nothing itself: the wait window, a refusal and a
// database error are told through the data layer's display.
class NFeImportData : public DataModule
{
    Q_OBJECT
public:
    explicit NFeImportData(QObject *parent = nullptr);
    ~NFeImportData() override;

    // --- received NF-e documents: the parties, and the documents as entry notas or sales ----
    // A supplier, or a customer of the selected company, from a document's issuer: the CPF or
    // the CNPJ formatted as the registries keep it, the municipality by its IBGE code (1 when
    // none), the CEP "01.310-100". The new key, 0 when the database refused the row (the user
    // is told why). They join the caller's transaction when there is one.
    int ImportarFonrcedor(const TEmit &Emit);
    int ImportarCliente(const TEmit &Emit);
    // The supplier, or the selected company's customer, whose CNPJ or CPF is this document
    // number (digits, or already formatted); 0 when none. A row without a document is never
    // matched: a number of fewer than 11 digits matches nothing.
    int FornecedorDoDocumento(const QString &sCNPJCPF);
    int ClienteDoDocumento(const QString &sCNPJCPF);
    // Every document of the component's list as an entry nota of the selected company, in one
    // transaction: the supplier is nIdFornecedor when the user chose one for the file (it
    // must have a CNPJ or a CPF), else the one of the issuer's CNPJ or CPF; each item is the
    // product of its supplier code under the brand nIdProdMarca, or the lines of its rows in
    // invoicingData().cdsItemDePara. The new nota's key (of the last document), 0 when nothing was
    // written (the user was told why); on success cdsItemDePara is emptied.
    int ImportaNotaFiscalTucaNFe(TTucaNFe &TucaNFe, int nIdProdMarca, int nIdFornecedor = 0);
    // Every document of the list as a sale of the selected company with operation sTipoCupom,
    // its issuer as the customer (created when missing), in one transaction. True when the
    // sales were written.
    bool ImportaCupomFiscalTucaNFe(TTucaNFe &TucaNFe, int nIdProdMarca, const QString &sTipoCupom);
};

// The NF-e import module made at start (looked up by its name once per module).
NFeImportData &nfeImportData();
