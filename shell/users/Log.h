#pragma once

#include "core/FormBase.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

// Reads the audit rows of the selected company: by period, optionally narrowed by action, or
// by a text in one column. It never changes them.
class TfLog : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfLog(QWidget *owner = nullptr);

    QGroupBox *rgTipoPesquisa;
    QRadioButton *rbPeriodo;
    QRadioButton *rbCampos;
    QLabel *lblPeriodo;
    QLabel *lblA;
    QDateEdit *dtpInicio;
    QDateEdit *dtpFinal;
    QComboBox *cboxFiltro;
    QLabel *lblCampos;
    QLabel *lblTipoConsulta;
    QLabel *lblPesquisa;

public slots:
    void FormShow() override;
    void FormClose() override;
    void bbLocalizarClick() override;
    void rgTipoPesquisaClick();

private:
    void escondeOperacoes();
};
