#pragma once

#include "core/FormBaseRelatorio.h"

#include <QDate>

// The receipts of a land-lot contract's calculations, under the company header with the
// development's picture: the present value for settlement (RLReport), a renegotiation
// (RLRenegociacao) and a refinancing (RLReport1). The caller fills the labels of the layout
// it previews. Every layout's summary shows the validity (the current month's last day) and
// the IGP-M month (the month before).
class TfRelComprovanteValorPresente : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelComprovanteValorPresente(QObject *owner = nullptr);

    Report::Definition RLRenegociacao;
    Report::Definition RLReport1;

    using L = Report::Label *;
    // The present-value layout.
    L rlMensagem{}, rlCliente{}, rlQuadra{}, rlLote{}, rlParcelasRestantes{}, rlTaxaDeJuros{},
        rlValorParcela{}, rlResultado_s_IGPM{}, rlResultado_c_IGPM{}, rlIndiceIGPM{},
        rlValidade{}, rlMesIGPM{};
    // The refinancing layout.
    L rlCliente3{}, rlQuadra3{}, rlLote3{}, rlJuros{}, rlAPartirParcela{}, rlValorFinanciado{}, rlValorParcela3{}, rlValorPagto{},
        rlSaldoDevedor{}, rlQtdeParcRefin{}, rlNovasParcelas{}, rlValorPresente3{},
        rlIndiceIGPM3{}, rlValidade3{}, rlMesIGPM3{};
    // The renegotiation layout: what was owed and what it became.
    L rlClienteReneg{}, rlQuadraReneg{}, rlLoteReneg{}, rlParcelasAntes{}, rlParcelasReneg{},
        rlValorAnterior{}, rlValorRenegociado{}, rlTotalAntes{}, rlTotalReneg{}, rlTaxaReneg{},
        rlDiferencaReneg{};
    // The development's picture, in each layout's title.
    Report::Picture *imgEmpreendimento{}, *imgEmpreendimentoReneg{}, *imgEmpreendimento3{};

    // "Validade : (dd/mm/yyyy)" with the month's last day, and the IGP-M month text.
    static QString validade(const QDate &hoje);
    static QString mesIGPM(const QDate &hoje);
    // Puts the development's picture into the three layouts.
    void definirFoto(const QImage &foto);
};
