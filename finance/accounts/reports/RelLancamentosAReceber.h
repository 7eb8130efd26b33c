#pragma once

#include "core/FormBaseRelatorio.h"

#include <array>

// The report forms of the receivables and collection report screens: lists of receivables
// (simple, detailed, grouped by customer, by a date or by seller), the collection sheet by
// seller and municipality, receipts by payment day in two layouts, instalments grouped by
// how many the customer has in the period, and sums per customer and document number. The
// calling screen fills their labels and previews the layout of its model.

// The labels a receivables list carries: period, filters, customer and seller, the eight
// term sums and the default rate.
struct RotulosListaReceber
{
    Report::Label *periodo = nullptr;
    Report::Label *filtro = nullptr;
    Report::Label *clienteVendedor = nullptr;
    std::array<Report::Label *, 8> prazos{};
    Report::Label *inadimplencia = nullptr; // LInadimplencia
};

// The default rate of a listing: its balance as a share of its total due, "Inadimplência
// Período : 12,50 %"; a zero or missing total reads "Inadimplência Período : 0,00 %".
QString textoInadimplencia(double saldo, double totalAReceber);

class TfRelLancamentoAReceberSimples : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberSimples(QObject *owner = nullptr);
    RotulosListaReceber rotulos;
};

class TfRelLancamentoAReceberDetalhado : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberDetalhado(QObject *owner = nullptr);
    Report::Definition RLReportAgrupadoCliente;
    Report::Definition RLReportAgrupadoVencimento;
    Report::Definition RLReportAgrupadoVendedor;
    RotulosListaReceber rotulos, rotulosCliente, rotulosVencimento, rotulosVendedor;
    Report::Label *RLTextoAgrupadoVencimento = nullptr;
    Report::Label *RLVencimentoEmissao = nullptr;       // the date group's caption
    Report::Label *RLVencimentoEmissaoColuna = nullptr; // the other date's column caption
    // The fields the date group breaks on and shows, and the other date's column.
    QString RLDBVencimentoEmissao = QStringLiteral("DT_VENCIMENTO");
    QString RLDBVencimentoEmissaoColuna = QStringLiteral("DT_EMISSAO");
    QString rlSistema2, rlSistema3, rlSistema4;

    void setDataSet(ClientDataSet *dataSet); // every layout
    // Groups the date layout by issue date, the due date in the column.
    void agruparPorEmissao();

private:
    Report::Band *m_grupoData = nullptr; // RLGroupPorData
};

class TfRelLancamentoAReceberParaVendendor : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberParaVendendor(QObject *owner = nullptr);
    Report::Label *rlTexto = nullptr;
    Report::Label *RLPeriodoDetalhadoCobrancaVendedor = nullptr;
    Report::Label *rlClienteVendedorCobrancaVendedor = nullptr;
    Report::Label *rlFiltroCobrancaVendedor = nullptr;
    Report::Label *rlFiltroCobrancaVendedorRegiao = nullptr;
    Report::Label *rlDocumento = nullptr, *rlObs = nullptr;
    Report::Label *LInadimplencia = nullptr;
    QString RLDBDocumento = QStringLiteral("TIPODEDOCUMENTOS"); // the document column's field

    // The seller's variant: the note number in the document column and room for notes.
    void variantePorVendedor();
    // The heading lines of a sheet, the company's or (doVendedor) the seller's variant; the
    // region line reads "Região = ("<region>")".
    void preencherCabecalho(const QString &periodo, const QString &filtro, const QString &regiao,
                            const QString &clienteVendedor, bool doVendedor);
};

// Receipts grouped by payment day: the plain layout, or the daily-payments layout with the
// receipt's parts.
class TfRelLancamentoAReceberPagos : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberPagos(QObject *owner = nullptr, bool contabil = false);
    Report::Label *RLPeriodoDetalhadoCobrancaPagos = nullptr;
    Report::Label *rlFiltroCobrancaPagos = nullptr;
    Report::Label *rlClienteVendedorCobrancaPagos = nullptr;
    Report::Memo *RLMemoTipoPagamento = nullptr;
};

class TfRelLancamentoAReceberPagosContabil : public TfRelLancamentoAReceberPagos
{
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberPagosContabil(QObject *owner = nullptr)
        : TfRelLancamentoAReceberPagos(owner, true)
    {
    }
};

class TRelLRSomenteSaldo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TRelLRSomenteSaldo(QObject *owner = nullptr);
    RotulosListaReceber rotulos;
};

class TfRelLanctoRecResumidoCliente : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLanctoRecResumidoCliente(QObject *owner = nullptr);
    RotulosListaReceber rotulos; // no term sums
};
