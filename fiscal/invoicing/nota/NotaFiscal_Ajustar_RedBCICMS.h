#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Ajustar e Recalcular": whether the items take a value from their products or one value
// for all, and that value. The caller sets the captions, shows it modally and reads
// bConfirmar, the choice and valor().
class TfNotaFiscal_Ajustar_RedBCICMS : public QDialog
{
    Q_OBJECT
public:
    explicit TfNotaFiscal_Ajustar_RedBCICMS(QWidget *owner = nullptr);

    RadioGroup *rgTipoAjuste;
    QLabel *lblReducao;
    QLineEdit *edtRedBaseCalcICMS;
    QPushButton *bbOK;
    QPushButton *bbCancelar;
    bool bConfirmar = false;

    // The value typed, two decimals (0 when the text is not a number).
    double valor() const;

public slots:
    void rgTipoAjusteClick();
    void bbOKClick();
    void bbCancelarClick();
};
