#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class RadioGroup;

// A chooser whose options the caller fills: the caller clears and fills rgTipoParam, selects
// an option, shows the dialog modally and, when bConfirmado, acts on the chosen index.
class TfParamRelDinamico : public QDialog
{
    Q_OBJECT
public:
    explicit TfParamRelDinamico(QWidget *owner = nullptr);

    bool bConfirmado = false;
    RadioGroup *rgTipoParam;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

    void FormCreate();

    // Asks for one of the options, the first chosen beforehand, in the chooser titled
    // "Escolha o Parâmetro :": the index chosen, or -1 when the user cancels.
    static int choose(QWidget *owner, const QStringList &options);

public slots:
    virtual void FormShow();
    virtual void bbOKClick();
    virtual void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
};
