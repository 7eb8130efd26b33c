#pragma once

#include "core/FormBase.h"

class RadioGroup;

// The registry of the company's chart of accounts ("Plano de Contas - Regime de Caixa"),
// kept in code order, with the copy of another company's chart on the auxiliary button.
class TfCadPlano_Conta : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadPlano_Conta(QWidget *owner = nullptr);

    // The signs and types as stored, in the order of their radio items.
    static const QStringList kSinais;
    static const QStringList kTipos;

    QLineEdit *DBEditID, *DBEditConta, *DBEditDescricao, *DBEditDataAlt;
    RadioGroup *rgSinal, *rgTipo;
    QAction *ac_clonaplano;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void ac_imprimirExecute() override;
    void ac_clonaplanoExecute();
    void DBEditContaExit();
    void ReabrirPlanoContas(int id);

private:
    void selecionaPlanoEmpresa();
    // Another account of the company already has the code (told, with the focus on it).
    bool contaDuplicada();
};
