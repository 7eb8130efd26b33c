#pragma once

#include "core/InvoiceLookups.h"
#include "data/DataModule.h"

#include <QDate>
#include <QString>

#include <utility>

class SqlConnection;

// The models of the fiscal documents the program numbers: each has a sequence of its own.
constexpr int kModeloNFe = 55;
constexpr int kModeloNFCe = 65;

// The invoicing area's data: the correction letters of a sale or a nota, the approximate tax
// burden of their items, the interstate tax difference of their items and its rates, the CFOP
// check, the cost breakdown of an entry nota's products, the NF-e and NFC-e numbers used per
// company and series and their registry, the checks that a number and series are free, the
// fiscal file archive, the documents a nota or a sale refers to, the invoices of a triangular
// operation, the period's sales and exit invoices (the NF-e batches), the recipient and item
// lines the emission builds its document from, and the copy of a nota as a new one. Made at
// start with the other data modules and reached through invoicingData(). Also the nota itself:
// its header, items, payments and import declarations, their selectors, next ids and totals,
// the rewrites of its lines' tax columns, the list and report reads and the removal of its
// dependent rows. It shows nothing itself but the outcome of a nota copy, a number already
// taken and the database errors of its methods, told through the data layer's display as
// before.
class InvoicingData : public DataModule, public InvoiceLookups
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

    // --- fiscal numbers and archive -----------------------------------------------------------
    // Whether a nota's number and series are free for the nota being saved (iIDCompara) of
    // that partner, operation ("E"/"S") and the selected company. Numbers and series compare
    // as numbers ("42" is "000000042"). A taken pair is told here; the caller only stops.
    bool VerificaNotaFiscalFornecedorNumeroSerie(int iIDForenecedor, const QString &sNumero,
                                                 const QString &sSerie,
                                                 const QString &sTipoOperacao, int iIDCompara);
    // The same for any nota of that partner in any company, none excluded.
    bool VerificaNotaFiscalFornecedorNumeroSerieSemCompara(int iIDForenecedor,
                                                           const QString &sNumero,
                                                           const QString &sSerie,
                                                           const QString &sTipoOperacao);
    // Whether no sale of that customer has the number and series.
    bool VerificaCupomFiscalClienteNumeroSerieSemCompara(int iIDCliente, const QString &sNumero,
                                                         const QString &sSerie,
                                                         const QString &sTipoOperacao);
    // Whether a sale or a nota of any company is authorised ("A", with a key) with that number
    // and series in that model (kModeloNFe, kModeloNFCe: the model its key names); a number or
    // series that is not a whole number is an error (false).
    bool VerificaNumeroSerieJaTransmitidos(const QString &sNumero, const QString &sSerie,
                                           int iModelo);

    // A fiscal file as one row of the archive database (ARQUIVOSNFE): the integration TXT into
    // ARQUIVO, a validated XML into XML with the situation, kind ("NFE"/"NFS"), protocol,
    // status code and the nota's or sale's ID. True when the row went in; an unreadable file
    // or a number that is not a whole number is reported like a database error.
    bool SalvarArquivoBancoDados(int iEmpresa, int idSubEmp, const QString &NumNF,
                                 const QString &Serie, const QDate &DataNf,
                                 const QString &CaminhoArquivo);
    bool SalvarArquivoBancoDados_XML_Validado(int iEmpresa, int idSubEmp, const QString &NumNF,
                                              const QString &Serie, const QString &StatusInterno,
                                              const QString &TipoNotaInterno,
                                              const QString &Protocolo, int CodigoRetorno,
                                              int Id_NF_Cupom, const QDate &DataNf,
                                              const QString &CaminhoArquivo);

    // --- tax burden, CFOP and cost breakdown ----------------------------------------------------
    // The approximate tax burden (Lei 12.741) of one sale of the selected company: for each
    // item whose product's NCM has IBPT rates, its value (price times quantity, plus its
    // surcharge, less its discount) at the federal rate of national goods or of imported ones
    // by the goods' origin, at the state's and at the municipality's rate; each sum rounded to
    // two places, the version the first such item's. False with an empty version and zeros when
    // no item has rates; a failed statement is told and leaves them as they were.
    bool CalculaIBPT_Cupom(int iIDCupom, double &dNacional_Federal, double &dImportado_Federal,
                           double &dEstadual, double &dMunicipal, QString &sVersao);
    // The approximate tax burden of a nota, as CalculaIBPT_Cupom does for a sale.
    bool CalculaIBPT_NotaFiscal(int iIDNota, double &dNacional_Federal,
                                double &dImportado_Federal, double &dEstadual, double &dMunicipal,
                                QString &sVersao);
    // What both sum, from the query of the items (product, situation, unit price, quantity,
    // surcharge, discount).
    static bool somarTributosAproximados(const QString &itens, const QVariantList &params,
                                         const QString &titulo, double &dNacional_Federal,
                                         double &dImportado_Federal, double &dEstadual,
                                         double &dMunicipal, QString &sVersao);
    // The approximate taxes of one item, unrounded: the federal one under the national or the
    // imported column by the goods' origin.
    struct TributosAproximados
    {
        double nacionalFederal = 0, importadoFederal = 0, estadual = 0, municipal = 0;
        double total() const { return nacionalFederal + importadoFederal + estadual + municipal; }
    };
    // The rates, in percent, the IBPT table gives a product's NCM.
    struct AliquotasIBPT
    {
        bool encontradas = false;
        QString versao;
        double nacionalFederal = 0, importadoFederal = 0, estadual = 0, municipal = 0;
        // An item of the situation (its first digit the goods' origin) worth `valor`.
        TributosAproximados doItem(const QString &cst, double valor) const;
    };
    // The product's rates; none found when its NCM has no IBPT row. Database errors reach the
    // caller.
    static AliquotasIBPT AliquotasIBPTProduto(int idProduto);
    // Whether the goods of the situation (its first digit the origin) are foreign: origins 1,
    // 2, 6 and 7 bear the imported federal rate, the others the national one.
    static bool OrigemEstrangeira(const QString &cst);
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
    // The poverty-fund rate the state (its abbreviation) keeps for the product's NCM, in
    // percent; 0 when it keeps none.
    double AliquotaFCPProduto(int idProduto, const QString &uf);
    bool SelecionaCupomItemDifal(int nIDCupom, int nID_Empresa);
    bool SelecionaNotaItemDifal(int nIDNota);

    // --- NF-e numbers ------------------------------------------------------------------------
    // Numbers are used per company, model and series: the NF-e (55) and the NFC-e (65) are
    // numbered each on its own sequence, as the authority numbers them. The unique key of
    // SEQUENCIAL_NFE keeps two workstations from recording the same one. A caller records a
    // drawn number at once (NFe_Inserir_Sequencia), draws the next when the insert answers
    // false, and never inserts a number its document already recorded.
    // The row of the last number used in the selected company's model and series, left open in
    // DMServer2->sdsSequencial_Nfe (empty when the series has none). A number that is not a
    // number reaches the caller as a DatabaseError.
    bool SelecionaSequencialNFe(const QString &sSerie, int iModelo);
    // Records the number with its audit row; false when it was not recorded. A number another
    // workstation recorded first is refused without a word (numberTakenElsewhere() then says
    // so, and the caller draws the next); any other failure is told and undoes the record.
    bool NFe_Inserir_Sequencia(const QString &sNumero, const QString &sSerie, int iModelo);
    bool NFe_Ecluir_Sequencia(const QString &sNumero, const QString &sSerie, int iModelo);
    // Gives back a number drawn for a document that was never made, while it is still the last
    // of its model's series: a later number recorded by anyone keeps it, since a gap in a
    // series would have to be voided. True when it was given back.
    bool NFe_Devolver_Sequencia(const QString &sNumero, const QString &sSerie, int iModelo);
    // Records the numbers of a range the authority voided (102) in the model's series, beside
    // those of the documents: a number not yet recorded is recorded, so that no document is
    // given it and the series shows no gap; one audit row says which range. False when nothing
    // was recorded (told).
    bool NFe_Inutilizar_Faixa(const QString &sSerie, int iModelo, qint64 nInicial, qint64 nFinal);
    // Whether the last NFe_Inserir_Sequencia was refused because the number was taken.
    bool numberTakenElsewhere() const { return m_numeroTomado; }
    // Whether the number (compared as a number: "42" and "00000042" are one) is recorded in
    // the model's series of the selected company.
    bool NumeroRegistrado(const QString &sNumero, const QString &sSerie, int iModelo);
    // The next number of the model's series (the last one recorded plus one, passing over one
    // recorded meanwhile) recorded inside the caller's transaction on `conexao`: a rollback
    // gives it back, and a number another workstation is recording at the same moment
    // refuses the insert (a DatabaseError the caller may run again on). The number as the
    // sequence writes it and the series; an empty series is refused (RecusaDaPostagem) with
    // where to set it.
    std::pair<QString, QString> ReservarNumero(SqlConnection &conexao, int iModelo,
                                               const QString &sSerie);

    // The NF-e numbers registry: a company's numbers, newest first; the rows of a number and
    // series; one row of the selected company by its key.
    bool SelecionarSequencialNFe_Empresa(int iID_Empresa);
    bool SelecionarSequencialNFe_PorNumeroSerie(const QString &sNumero, const QString &sSerie,
                                                int iModelo);
    bool SelecionaSequencialNFe_Insert(int iID);

    // --- referenced documents, triangular operations and NF-e batches -------------------------
    // The notas a nota refers to (with access key, model, state, year-month, CNPJ, number and
    // series) and the sales a sale refers to, into cdsConsNotaFiscal_Ref / cdsConsCupomFiscal_Ref.
    bool SelecionaNotasFiscaisRefPorID(int nIDNota, int nIDEmpresa);
    bool SelecionaCupomFiscaisRefPorID(int nIDCupom, int nIDEmpresa);
    // How much of the product the notas a nota refers to hold (what a return's purchase
    // brought); 0 when it refers to none of them at hand, or on error (told).
    double QuantidadeNasNotasReferidas(int nIDNota, int nIDProduto);
    // One reference row, for editing (cdsNotaFiscal_Referenciada / cdsCupomFiscal_Referenciado).
    bool SelecionaNotasFiscaisRef(int nIDNota, int nIDNotaRef, int nIDEmpresa);
    bool SelecionaCupomFiscaisRef(int nIDCupom, int nIDCupomRef, int nIDEmpresa);
    // One invoice of a sale's triangular operation, and all of them with number and series.
    bool SelecionaNotasFiscalTriangulo(int pID, int pID_Cupom, int pID_Empresa);
    bool SelecionaConsNotasFiscalTriangulo(int pID_Cupom, int pID_Empresa);
    // The validated sales to customers and the valid exit invoices of the period, by number;
    // each half takes its own condition and name column.
    bool SelecionarLotesNFe(const QDate &dInicio, const QDate &dFinal,
                            const QString &sSqlComplCupom, const QString &sSqlComplSaida,
                            const QString &sCampoNomeCupom, const QString &sCampoNomeSaida);

    // --- what the emission builds its document from ------------------------------------------
    // The recipient of an NF-e or NFC-e from CLIENTE or (any other name) FORNECEDOR, into
    // DMServer->sdsClienteFornecedor_Dest_NFe.
    bool Selecionar_ClienteFonrecedor_Dest_NFe(const QString &sNomeTabela, const QString &sWhere);
    // The item lines of the document from CUPOMITEM or (any other name) NOTAFISCAL_ITEM, by
    // item, into DMServer->sdsItem_Produto_NFe.
    bool Selecionar_Cupom_NotaFiscal_Dest_NFe(const QString &sNomeTabela, const QString &sWhere);

    // --- a copy of a nota ---------------------------------------------------------------------
    // A new nota in edition copied from the nota on which the dataset (the nota search list)
    // stands: header and items, the next number of the company's main NF-e series (recorded
    // as used), today's issue date, the NF-e flags "N". All or nothing; true once it is in.
    bool ReplicarNotaFiscal(ClientDataSet *cdsNota);

    // --- notas ---------------------------------------------------------------------------------
    // Item lists show the long description under DESCRICAOECF when the issuer's settings ask
    // for it. The maximum ids are 0 without rows and look across every company.
    bool SelecionaNotaFiscalDia(const QDate &pDtInicio, const QDate &pDtFim,
                                const QString &pSqlComp);
    bool SelecionaNotaFiscalID(int iID);
    bool SelecionaNotaFiscalItem(int iIDNota);  // with description, barcode and reference
    bool SelecionaNotaFiscalItens(int iIDNota); // into cdsNotaFiscalItem
    bool SelecionaNotaFiscalItemID(int iIDNota, int iIDItem);
    bool SelecionaNotaFiscalItemID_Produto(int iIDNota, int iIDItem, int iIDProduto);
    bool SelecionaNotaFiscalItemID_Nota_SDS(int iIDNota) override; // DMServer->sdsNotaFiscalItem
    int SelecionaNotaFiscalItemMax(int iIDNota);
    int SelecionaMaxNotaFiscal();
    int SelecionaMaxID_DI();
    bool SelecionaNotaFiscaPagamento(int iIDNota);
    // The NFC-e payment group, value and card brand of each payment, left in the main
    // module's cdsAuxiliar__.
    bool SelecionaNotaFiscalPagamentoNFCe(int iIDNota);
    bool SelecionaNotaFiscal_Item_DI(int iIDNota);
    bool SelecionaNF_Item_DI_Adicao_ID(int iIDDI);

    // --- nota totals and small updates of its items -----------------------------------------
    double TotalItensNotaFiscal(int iID_NotaFiscal);
    bool TotalItensNotaFiscal_Qtd_ValorProdutos(int iID_NotaFiscal, double &dQtd,
                                                double &dTotalProduto) override;
    // The entry notas (returns) of a quote on a day, summed.
    double SomaTotalTrocaDevolucoes(int nID_Orcamento, const QDate &dData_NF);
    bool AlteraPrecoCustoNotaFiscal(int nIDNota);
    bool AlteraNCMProduto(const QString &idNCM, int pID, int pIDNotaFiscal);
    bool AlteraValorRateio(double ValorRateio, double ValorCustoAtual, int pID, int pIDNF,
                           int pIDPRoduto);

    // --- nota items: tax columns rewritten ------------------------------------------------------
    // Through the main module's statement routine of every rewrite of sale and nota lines.
    // One line of a nota named by its number, nota and product, with the new value bound.
    bool ReajustarCSTProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString &sCST);
    bool ReajustarNCMProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString &sNCM);
    bool ReajustarCFOPProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString &sCFOP);
    // The base after the nota's discount share and the reduction (both percentages), and its
    // ICMS at the rate, each to two decimals.
    bool ReajustarReducaoBCICMS_ItemNF(int iID, int iIDNotaFiscal, int iIDProduto,
                                       double dValorReducao, double dTotalITem, double dTaxaICMS,
                                       double dDescontoGlobal);
    // Every line of the nota: the whole total as base at one rate.
    bool ReajustarBCICMS_ItemNF(int iIDNotaFiscal, double dTaxa);
    // Every line of the nota without ICMS.
    bool ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(int iIDNotaFiscal);

    // --- nota lists and reports ------------------------------------------------------------------
    // Periods are whole days, both ends included; callers' conditions begin with " and".
    // Nota rows with the partner and the issuing company, into cdsNotaFiscalRel.
    bool RelNotaFiscal(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                       const QString &pTipoOperacao, bool bUsarData);
    // Triangular-operation notas whose customer nota has not come, or whose stock has not been
    // consumed, yet.
    bool RelNotaFiscalTrianguloCLienteEnviou(const QDate &pDtInicio, const QDate &pDtFim,
                                             const QString &pSqlCompl,
                                             const QString &pTipoOperacao, bool bUsarData);
    bool RelNotaFiscalTrianguloEstoque(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlCompl, const QString &pTipoOperacao,
                                       bool bUsarData);
    // Short nota rows with the partner's city, into cdsNotaFiscalRel_Resumido.
    bool RelNotaFiscal_Resumido(const QDate &pDtInicio, const QDate &pDtFim,
                                const QString &pSqlCompl, const QString &pTipoOperacao,
                                bool bUsarData);
    // Payment totals per payment-type description, left in the main module's sds_Con_2Camadas.
    bool SelecionaNotaPagamentosPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlCompl, bool bUsarData);

    // --- removals of a nota's dependents ---------------------------------------------------------
    // Each removes its rows and writes one audit row ("D") per row removed, in one transaction
    // that joins the caller's. Database errors are shown under the method's title; the result
    // is then false.
    // The payables of an entry nota (number, series and supplier in the selected company),
    // and the payments of one instalment of a payable.
    bool ExcluirRegNotaFiscalAPagar(const QString &iIDNumNota, const QString &serienf,
                                    int iIDUsuario, int iIdFornecedor);
    bool ExcluirRegNotaFiscalAPagarPag(int iIDLacto, int Parcela, int iIDUsuario);
    bool ExcluirRegNotaFiscalPagamentos(int iIDNF, int iIDUsuario);
    // One line of a grid: the first row that matches.
    bool ExcluirRegNotaFiscalItem(int iIDNota, int iIDProduto, int iIDUsuario);
    bool ExcluirRegNotaFiscalItemDifal(int iIDNota, int iIDProduto, int iIDUsuario,
                                       int iIDNotaItem);

    // --- calculated fields of the nota reports ---------------------------------------------------
    void cdsNotaFiscalRelCalcFields(ClientDataSet &DataSet);
    void cdsNotaFiscalRel_ResumidoCalcFields(ClientDataSet &DataSet);
    void cdsNotaFiscalItemRelCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // The nota, its items, payments and import declarations with their additions.
    ClientDataSet *cdsNotaFiscal = nullptr;
    ClientDataSet *cdsNotaFiscalItem = nullptr;
    ClientDataSet *cdsNOTAFISCALPAGAMENTO = nullptr;
    ClientDataSet *cdsNotaFiscal_Item_DI = nullptr;
    ClientDataSet *cdsNF_Item_DI_Adicao = nullptr;
    // The nota lists and reports.
    ClientDataSet *cdsNotaFiscalRel = nullptr;
    ClientDataSet *cdsNotaFiscalRel_Resumido = nullptr;
    ClientDataSet *cdsNotaFiscalItemRel = nullptr;
    // The item correspondences of the supplier XML import (in memory).
    ClientDataSet *cdsItemDePara = nullptr;
    // The correction letters of a sale and of a nota.
    ClientDataSet *cdsCupomFiscalCCE = nullptr;
    ClientDataSet *cdsNotaFiscalCCE = nullptr;
    // The DIFAL of a nota's and a sale's items, and the DIFAL and FCP rates.
    ClientDataSet *cdsNotaFiscal_Item_Difal = nullptr;
    ClientDataSet *cdsCupomItem_Difal = nullptr;
    ClientDataSet *cdsTRIB_DIFAL_ORI_DES = nullptr;
    ClientDataSet *cdsTrib_Difal_FCP = nullptr;
    // The fiscal file archive (its own database).
    ClientDataSet *cdsArquivosNFe = nullptr;
    // The NF-e numbers registry and the NF-e batches.
    ClientDataSet *cdsSequencial_NFe = nullptr;
    ClientDataSet *cdsLotesNFe = nullptr;
    // The documents a nota or a sale refers to, and the invoices of a triangular operation.
    ClientDataSet *cdsNotaFiscal_Referenciada = nullptr;
    ClientDataSet *cdsConsNotaFiscal_Ref = nullptr;
    ClientDataSet *cdsCupomFiscal_Referenciado = nullptr;
    ClientDataSet *cdsConsCupomFiscal_Ref = nullptr;
    ClientDataSet *cdsNotaFiscal_Triangulo = nullptr;
    ClientDataSet *cdsConsNF_Triangulo = nullptr;

    // The select list and joins of the nota report, shared by its dataset's design text and
    // the nota report query.
    static const char *const kNotaFiscalRelSelect;

protected:
    // The DIFAL, numbers registry, reference and batch datasets read the second server module's
    // datasets, as they always did; the correction letters and the nota datasets the first
    // one's.
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    // The nota datasets and their calculated fields (declared beside their shapes).
    void declareNotaDataSets();
    // The operation, exchange and totals shared by the two nota reports.
    void invoiceOperation(ClientDataSet &DataSet);
    // The nota report with a join of triangular-operation rows whose flag is still "N".
    bool relNotaFiscalTriangulo(const char *flag, const QDate &pDtInicio, const QDate &pDtFim,
                                const QString &pSqlCompl, const QString &pTipoOperacao,
                                bool bUsarData);
    // The numbers registry, reference and batch datasets (declared beside their queries).
    void declareReferenceDataSets();
    void cdsConsNF_TrianguloCalcFields(ClientDataSet &DataSet);

    bool m_numeroTomado = false;
};

// The invoicing module made at start (looked up by its name once per module).
InvoicingData &invoicingData();
