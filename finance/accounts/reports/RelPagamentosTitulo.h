#pragma once

#include "core/FormBaseRelatorio.h"
#include "core/ReportBands.h"

#include <span>

class ClientDataSet;
class QWidget;

// The report of one title's payments, payable or receivable: a header with the title's
// figures (its party, document, instalment, due date, value, totals and balance) over the
// payments the screen holds. Each ledger names the party and the totals its own way and
// lays out its own columns.
class RelPagamentosTitulo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    using L = Report::Label *;
    L rlID{}, rlTipoDocumento{}, rlParcela{}, rlParcelaDe{}, rlVencimento{}, rlValor{},
        rlSaldo{}, rlUltPagamento{};

    // Fills the header from the screen's current title (`campoParte` and `campoNome`: its
    // party's key and name) and previews `pagamentos`, which stay on the row they were on.
    void visualizar(QWidget *parent, ClientDataSet *titulo, ClientDataSet *pagamentos,
                    const char *campoParte, const char *campoNome);

protected:
    // How a ledger words and lays out the header.
    struct Cabecalho
    {
        const char *objectName;
        const char *titulo;
        const char *rotuloParte;
        double larguraRotuloParte, larguraParte;
        const char *rotuloTotal, *rotuloPago;
    };
    RelPagamentosTitulo(const Cabecalho &cabecalho, QObject *owner);

    // The payments' columns under their headings.
    void colunasPagamentos(std::span<const ColunaFormatada> colunas);
    // A summary band `altura` mm high under a line, with the count of payments.
    Report::Band &resumoPagamentos(double altura);
    // "Totais " and the sums of the amounts paid, discounted and charged (interest and fine),
    // each under its column, `y` mm down `banda`.
    void totaisPagamentos(Report::Band &banda, double y,
                          std::span<const ColunaFormatada> colunas);

    L m_parte{}, m_nome{}, m_total{}, m_pago{};
};
