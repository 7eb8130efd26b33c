#pragma once

#include "core/FormBase.h"

#include <QList>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class RadioGroup;

// "Cobrança - Contas à Receber ": the company's receivables with the collection agency each
// was handed to; open instalments are ticked and handed to an agency (or taken back), and the
// receivables in collection are printed by agency and customer.
class TfLancamentos_Cobranca : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfLancamentos_Cobranca(QWidget *owner = nullptr);

    RadioGroup *rgTipoPesquisa, *rgTipoData;
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltro, *cboxFiltroSaldo, *cboxFiltroVinculo, *cboxFiltroAcordo;
    QComboBox *dblEmpresa_Cobranca;
    QPushButton *sbVincularCobranca, *sbMarcar, *sbDesmarcar, *sbInverter,
        *sbDesvincularCobrador, *sbRelResumoPeriodo;
    QLabel *LQtdLancamentos, *LTotalAReceber, *LTotalRecebido, *LTotalSaldo;
    QList<int> ListarCampo;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void rgTipoPesquisaClick();
    void Pesquisar(bool agruparPorCobrador);
    void MarcarVinculados();
    void CalcularRegistrosTela();
    void GridCellClick();
    void sbMarcarClick();
    void sbDesmarcarClick();
    void sbInverterClick();
    void sbVincularCobrancaClick();
    void sbDesvincularCobradorClick();
    void sbRelResumoPeriodoClick();
    // Hands the ticked open receivables to the agency (moving those that had another); true
    // when it was done (or there was nothing to hand).
    bool VincularEmpresaCobranca(int idEmpresaCobranca);
    bool DesvincularEmpresaCobranca();

private:
    enum class Marca { Todos, Nenhum, Inverter };
    void marcar(Marca marca);
    QString campoNome() const;
};
