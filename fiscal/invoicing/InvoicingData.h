#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QString>

// The invoicing area's data: the correction letters of a sale or a nota, the approximate tax
// burden of their items, the interstate tax difference of their items and its rates, the CFOP
// check, the cost breakdown of an entry nota's products, the NF-e
// and NFC-e numbers used per company and series, and the copy of a nota as a new one. Made at
// start with the other data modules and reached through invoicingData(). It shows nothing itself
// but the outcome of a nota copy, told through the data layer's display as before. The checks
// that a number and series are free and the fiscal file archive stay with the main client
// module, whose NF-e import reads them; the nota datasets and the number sequence's registry
// stay there too.
class InvoicingData : public DataModule
{
    Q_OBJECT
public:
    explicit InvoicingData(QObject *parent = nullptr);
    ~InvoicingData() override;

    // --- correction letters -----------------------------------------------------------------
    // The correction letters of a sale into cdsCupomFiscalCCE; whether it has any.
    bool SelecionaCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa);
    // A nota's correction letters into cdsNotaFiscalCCE; whether it has any.
    bool SelecionaCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa);
    // The highest letter number of a nota or a sale (the next is that + 1); 0 when none.
    int SelecionaMaxCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa);
    int SelecionaMaxCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa);
    // The correction text onto the nota's or the sale's own row (selected company).
    bool CartadeCorrecaoNFESaida(int iID, const QString &sTexto);
    bool CartadeCorrecaoNFE(int iIDCupom, const QString &sTexto);

    // --- tax burden, CFOP and cost breakdown ----------------------------------------------------
    // The approximate tax burden of one sale of the selected company, summed over its items
    // whose product's NCM has an IBPT row (each sum cast to two decimals); the first version
    // group only. False with an empty version and zeros when no item has a row.
    bool CalculaIBPT_Cupom(int iIDCupom, double &dNacional_Federal, double &dImportado_Federal,
                           double &dEstadual, double &dMunicipal, QString &sVersao);
    // The approximate tax burden of a nota, as CalculaIBPT_Cupom does for a sale (uncast sums).
    bool CalculaIBPT_NotaFiscal(int iIDNota, double &dNacional_Federal,
                                double &dImportado_Federal, double &dEstadual, double &dMunicipal,
                                QString &sVersao);
    // How the cost of one product of an entry nota was made up, stored as given.
    bool InserirRateioProduto(int iIDNotaFiscal, int iIDProduto, const QString &sNumero,
                              const QString &sSerie, const QDate &DataEmissao, double fVL_Unit,
                              double fVl_Despesas, double fVL_IPI, double fVL_ICMS,
                              double fVL_Frete, double fVL_Custo, double fVL_ICMS_ST,
                              double fVL_DescGlobal, double fVL_DescItem);
    // Whether the CFOP exists ("5.102").
    bool VerificarCFOPExite(const QString &sCFOP);

    // --- interstate tax difference (DIFAL) and the poverty fund (FCP) ------------------------
    bool LocalizaDifalOrigemDestino(const QString &pSqlCompl);
    bool LocalizaDifalUFOrigem_Destino(int nID_UF_Origem, int nID_UF_Destino);
    bool LocalizaDifalFCP(const QString &pSqlCompl);
    bool LocalizaDifalFCPNCM(int nID_NCM, int nID_UF);
    bool SelecionaCupomItemDifal(int nIDCupom, int nID_Empresa);
    bool SelecionaNotaItemDifal(int nIDNota);

    // --- NF-e numbers ------------------------------------------------------------------------
    // Numbers are used per company and series; the unique key of SEQUENCIAL_NFE keeps two
    // workstations from recording the same one. A caller records a drawn number at once
    // (NFe_Inserir_Sequencia), draws the next when the insert answers false, and never inserts
    // a number its document already recorded.
    // The row of the last number used in the selected company's series, left open in
    // DMServer2->sdsSequencial_Nfe (empty when the series has none). A number that is not a
    // number reaches the caller as a DatabaseError.
    bool SelecionaSequencialNFe(const QString &sSerie);
    // Records the number with its audit row; false when it was not recorded. A number another
    // workstation recorded first is refused without a word (numberTakenElsewhere() then says
    // so, and the caller draws the next); any other failure is told and undoes the record.
    bool NFe_Inserir_Sequencia(const QString &sNumero, const QString &sSerie);
    bool NFe_Ecluir_Sequencia(const QString &sNumero, const QString &sSerie);
    // Whether the last NFe_Inserir_Sequencia was refused because the number was taken.
    bool numberTakenElsewhere() const { return m_numeroTomado; }

    // --- a copy of a nota ---------------------------------------------------------------------
    // A new nota in edition copied from the nota on which the dataset (the nota search list)
    // stands: header and items, the next number of the company's main NF-e series (recorded
    // as used), today's issue date, the NF-e flags "N". All or nothing; true once it is in.
    bool ReplicarNotaFiscal(ClientDataSet *cdsNota);

    // --- datasets -----------------------------------------------------------------------------
    // The correction letters of a sale and of a nota.
    ClientDataSet *cdsCupomFiscalCCE = nullptr;
    ClientDataSet *cdsNotaFiscalCCE = nullptr;
    // The DIFAL of a nota's and a sale's items, and the DIFAL and FCP rates.
    ClientDataSet *cdsNotaFiscal_Item_Difal = nullptr;
    ClientDataSet *cdsCupomItem_Difal = nullptr;
    ClientDataSet *cdsTRIB_DIFAL_ORI_DES = nullptr;
    ClientDataSet *cdsTrib_Difal_FCP = nullptr;

protected:
    // The DIFAL datasets read the second server module's datasets, as they always did; the
    // correction letters the first one's.
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    bool m_numeroTomado = false;
};

// The invoicing module made at start (looked up by its name once per module).
InvoicingData &invoicingData();
