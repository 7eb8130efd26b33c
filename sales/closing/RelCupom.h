#pragma once

#include "core/FormBaseRelatorio.h"

class QWidget;

// The page receipt of a sale, over its item rows (dsRel: salesReportsData().cdsRelCupomItem, one row
// per line with the sale's header repeated), each sale on its own group: the normal layout
// (RLReport, with the line rates), the masked one (RLReportMascarado, the net price per unit
// only) and the administrative analysis (RLReportAdmin, landscape, with cost, margin, markup,
// profit and the seller's commission). The caller fills the company header and the payments
// and instalments memos, then previews the layout or sends it to a PDF or a printer.
class TfRelCupom : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupom(QObject *owner = nullptr);

    Report::Definition RLReportMascarado;
    Report::Definition RLReportAdmin;
    QString rlSistemaMascarado, rlSistemaAdmin;

    // normal layout: title and company header
    Report::Label *RLTitulo = nullptr;
    Report::Label *rlEmpresa = nullptr, *rlFantasia = nullptr, *rlEndereco = nullptr,
                  *rlContato = nullptr;
    Report::Picture *rlLogo = nullptr;
    Report::Memo *RLMemoPagamentos = nullptr, *RLMemoParcelas = nullptr;
    // masked layout
    Report::Label *RLTituloMascarado = nullptr;
    Report::Label *rlEmpresaMascarado = nullptr, *rlFantasiaMascarado = nullptr,
                  *rlEnderecoMascarado = nullptr, *rlContatoMascarado = nullptr;
    Report::Picture *rlLogoMascarado = nullptr;
    Report::Memo *RLMemoPagamentosMascarado = nullptr, *RLMemoParcelasMascarado = nullptr;
    // administrative layout
    Report::Label *RLTituloAdmin = nullptr;
    Report::Memo *RLMemoPagamentosAdmin = nullptr, *RLMemoParcelasAdmin = nullptr;
    Report::Label *rlTotalLucro = nullptr, *rlMargemMedia = nullptr, *rlValorComissao = nullptr;

    // Fills the company header of the normal and masked layouts from the selected company:
    // names, address line, e-mail and phone line, logo.
    void PreencherCabecalhoEmpresa();
    // The administrative summary from the report's rows: profit, average margin, commission.
    void RLBand7BeforePrint();

    static void Previsualizar(const Report::Definition &layout, QWidget *parent = nullptr);
    static bool SalvarPdf(const Report::Definition &layout, const QString &arquivo,
                          QString *erro = nullptr);
    // To the named printer (the system's default when empty), through the print system.
    static bool Imprimir(const Report::Definition &layout, const QString &impressora,
                         QString *erro = nullptr);

private:
    void montarNormal();
    void montarMascarado();
    void montarAdmin();
};
