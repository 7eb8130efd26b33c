#pragma once

#include "core/FormBaseDialogo.h"

class LookupCombo;
class QLabel;
class QPushButton;

// Copies another company's chart of accounts into the current company, which must have none.
class TfPlano_Conta_Clonar : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfPlano_Conta_Clonar(QWidget *owner = nullptr);
    ~TfPlano_Conta_Clonar() override;

    LookupCombo *cbxEmpresa;
    QLabel *lblRazaoSocial;
    QLabel *lblCNPJ;
    QLabel *PainelEmpresaCorrente;
    QLabel *PainelEmpresaSelecionada;
    QPushButton *bbClonar;
    QPushButton *bbCancelar;

    // Whether the copy may start: the current company has no account, the chosen one has.
    bool VerificarInicioDaClonagem();

public slots:
    void bbClonarClick();
    void bbCancelarClick();
    void FormClose();

private:
    void painel(QLabel *painel, const QString &texto, bool ok);
    bool m_fechado = false;
};
