#pragma once

#include "core/FormBaseDialogo.h"

class QFormLayout;
class QLabel;
class QPushButton;

// The window that shows the item about to be taken out of a bank operation (or only a line
// saying that all of them will be) and lets the reversal go on once the master password is
// given. The caller reads bConfirmado. A reversal takes the item out of the operation: it opens,
// and confirms, only with its opener's right to delete.
class DialogoEstornoItem : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit DialogoEstornoItem(QWidget *owner = nullptr);
    ~DialogoEstornoItem() override;

    bool bConfirmado = false;
    QLabel *LMensagemTodos;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

    // Hides the single-item lines and shows only the given text.
    void mostrarSoTodos(const QString &texto);

public slots:
    void bbOKClick();
    void bbCancelarClick();

protected:
    // A caption and its value label, under the value's name.
    QLabel *linha(const QString &rotulo, const char *nome);

private:
    QFormLayout *m_linhas;
};
