#pragma once

#include "core/FormBaseRelatorio.h"

#include <QColor>
#include <QImage>
#include <vector>

namespace RelLotesCores {
class TextoColorido;
}

// The analysis of a development (landscape), in two layouts over the rows selected into the
// lot list: RLReport, the sale terms of each lot (price, down payment, instalments, financed
// amount, commission), and RLReportValores, what each lot received and still has to receive.
// Both group the lots by block with the block's sums, colour the rows by the lot's status and
// end with the caller's six totals and the general total.
class TfRelLotesAnalise : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLotesAnalise(QObject *owner = nullptr);

    Report::Definition RLReportValores;
    // The footer's system line of the values layout.
    QString rlSistema2;
    // The picture of the development of the row current when the form was made.
    QImage fotoEmpreendimento;

    // Caller's labels of the analysis layout.
    Report::Label *rlNomeFantasia = nullptr;
    Report::Label *rlRazaoSocial = nullptr;
    Report::Label *rlEndereco = nullptr;
    Report::Label *rlSiteEmail = nullptr;
    Report::Label *rlQuantidadeDisp = nullptr;
    Report::Label *rlQuantidadeVendidaDisp = nullptr;
    Report::Label *rlQuantidadeAVenderDisp = nullptr;
    Report::Label *rlTotalCustoDisp = nullptr;
    Report::Label *rlTotalCustoVendidoDisp = nullptr;
    Report::Label *rlTotaCustoAVenderDisp = nullptr;
    // The same of the values layout.
    Report::Label *rlNomeFantasiaValores = nullptr;
    Report::Label *rlRazaoSocialValores = nullptr;
    Report::Label *rlEnderecoValores = nullptr;
    Report::Label *rlSiteEmailValores = nullptr;
    Report::Label *rlQuantidadeDispValores = nullptr;
    Report::Label *rlQuantidadeVendidaDispValores = nullptr;
    Report::Label *rlQuantidadeAVenderDispValores = nullptr;
    Report::Label *rlTotalCustoDispValores = nullptr;
    Report::Label *rlTotalCustoVendidoDispValores = nullptr;
    Report::Label *rlTotaCustoAVenderDispValores = nullptr;

    Report::Document RenderizarValores() const;
    void PreviewValoresModal(QWidget *parent = nullptr) const;

private:
    // What one layout colours: its coloured columns, and the colour of each row, worked out
    // once when the layout starts printing.
    struct Cores
    {
        std::vector<RelLotesCores::TextoColorido *> colunas;
        std::vector<QColor> linhas;
        size_t proxima = 0;
    };
    struct Rotulos
    {
        Report::Label *nomeFantasia, *razaoSocial, *endereco, *siteEmail;
        Report::Label *quantidade, *quantidadeVendida, *quantidadeAVender;
        Report::Label *totalCusto, *totalCustoVendido, *totaCustoAVender;
    };
    Rotulos montar(Report::Definition &relatorio, bool valores, Cores &cores);

    Cores m_coresAnalise;
    Cores m_coresValores;
};
