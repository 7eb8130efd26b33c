#pragma once

#include "support/TestDatabase.h"

#include "core/FormBase.h"
#include "ScreenInput.h"

#include <QString>
#include <QtWidgets>
#include <memory>

class QLineEdit;

// A registry screen over the units of measure, as small as a real one: the base with three
// bound edits.
class TfCadUnidadeTeste : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadUnidadeTeste(QWidget *owner = nullptr);
    QLineEdit *DBEditDescricao;
    QLineEdit *DBEditAbreviatura;
    QLineEdit *DBEditMultiplicador;
};

// A screen test on a new database: auditing on, a non-administrator user logged in whose
// profile holds the permission rows the test gives.
class FormsTest : public DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int kUsuario = 7;
    static constexpr int kPerfil = 5;

    // The profile's levels on an action, as "IEACP" letters for Incluir, Excluir, Alterar,
    // Consultar and Imprimir ('-' denies), and whether the action itself is allowed.
    void permit(const QString &action, const QString &levels, bool actionAllowed = true);
    void makeAdministrator();
    void aUnit(int id, const QString &descricao, const QString &abreviatura = "UN");

    // Shows a screen as the main window would: action name first, then shown and active.
    void open(TfFormBase &form, const QString &action);
    // A function key or Esc pressed on the screen.
    void press(TfFormBase &form, Qt::Key key);

    // The audit rows, oldest first, as "ACAO|TABELA|CAMPOS".
    QStringList auditRows();
};
