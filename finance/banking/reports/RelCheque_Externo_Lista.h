#pragma once

#include "core/FormBaseRelatorio.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"

#include <array>

// The customers' cheques printed: the sheet of one cheque with its passing-on, return and
// payments (RLReportFicha), and the lists of cheques: simple (RLReport), detailed with the
// totals by state (RLReportDetalhada), passed on (RLReportRepassado), grouped by seller, by
// seller and city, and by account holder. The caller fills the heading texts and the term
// statistics of the layout it previews.
class TfRelCheque_Externo_Lista : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCheque_Externo_Lista(QObject *owner = nullptr);

    using Prazos = std::array<Report::Label *, 8>;

    Report::Definition RLReportFicha;
    Report::Definition RLReportDetalhada;
    Report::Definition RLReportRepassado;
    Report::Definition RLReportAgrupadoVendedor;
    Report::Definition RLReportAgrupadoVendedorCidade;
    Report::Definition RLReportAgrupadoCorrentista;

    // The sheet's status lines.
    Report::Label *rlStatusRepasse = nullptr, *rlStatusDevolvido = nullptr,
                  *rlRepassadoPara = nullptr;
    Report::Memo *rlMemoRepasseMotivo = nullptr;
    Report::Band *rlBandFichaCabecalho = nullptr; // 516 units high with payments, 387 without

    // Heading texts of the lists.
    Report::Label *rlMensagem = nullptr, *rlPeriodoSimples = nullptr;
    Report::Label *rlMensagemDetalhada = nullptr, *rlPeriodoDetalhe = nullptr;
    Report::Label *rlMensagemRepassado = nullptr, *rlPeriodoRepassado = nullptr;
    Report::Label *rlMensagemVendedor = nullptr, *rlPeriodoAgrupadoVendedor = nullptr;
    Report::Label *rlMensagemVendedorCidade = nullptr, *rlPeriodoAgrupadoVendedorCidade = nullptr;
    Report::Label *rlMensagemCorrentista = nullptr, *rlPeriodoAgrupadoCorrentista = nullptr;

    // The eight term sums of each list (EstatisticaPrazo::preencher): rl30 … rl211 (simple),
    // rl30det …, rl30rep …, rl30vend …, rl30vendcidade …, rl30corr ….
    Prazos prazosSimples{}, prazosDetalhe{}, prazosRepassado{}, prazosVendedor{},
        prazosVendedorCidade{}, prazosCorrentista{};

    // The detailed list's state totals, counted as its lines print.
    double dTotalDepositado = 0, dTotalAntecipado = 0, dTotalDevolvido = 0,
           dTotalDevQuitado = 0, dTotalRepassado = 0;
    int dQtdDepositado = 0, dQtdAntecipado = 0, dQtdDevolvido = 0, dQtdDevQuitado = 0,
        dQtdRepassado = 0;

    QString rlSistema1, rlSistema2, rlSistema3, rlSistema4, rlSistema5, rlSistema6;

    void FormCreate();
    // The lists read the cheque query; the sheet reads the registry's cheque with its return
    // and payments.
    void setDataSetLista(ClientDataSet *consulta);
    void setDataSetFicha(ClientDataSet *cheque, ClientDataSet *devolvido, ClientDataSet *pagamentos);

    // Band handlers of the detailed list.
    void RLBand8BeforePrint();
    void RLBand9BeforePrint();

private:
    void montarFicha();
    void montarSimples();
    void montarDetalhada();
    void montarRepassado();
    void montarAgrupadoVendedor();
    void montarAgrupadoVendedorCidade();
    void montarAgrupadoCorrentista();
    void prepararLista(Report::Definition &r, QString *sistema);

    ClientDataSet *m_devolvido = nullptr;
    ClientDataSet *m_pagamentos = nullptr;
    Report::Band *m_devolvidoBand = nullptr;
    Report::Band *m_pagamentosBand = nullptr;
    Report::Label *m_totais[6] = {};
};
