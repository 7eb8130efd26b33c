#pragma once

#include "core/Base.h"

class ClientDataSet;
class QShowEvent;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QGroupBox;
class RadioGroup;

// The company's general settings: its one CONFIGURACOES_GERAIS row, edited through controls
// bound to the client module's cdsConfiguracoesGerais. Saving asks for the default
// chart-of-accounts entries and guards the supervisor password with a confirmation; the
// password is stored hashed and never shown.
class TfConfiguracoesGerais : public TfBase
{
    Q_OBJECT
public:
    explicit TfConfiguracoesGerais(QWidget *owner = nullptr);

    ClientDataSet *cdsConfig;
    QLabel *pEmpresa;
    QTabWidget *pgcConfiguracoes;
    QWidget *tabCadastros, *tabCadastroContas, *tabNotas, *tabPlanoContas, *tabGerais, *tabMesas;

    // Configura Plano de Contas: the five required accounts first.
    QComboBox *dblPlanoContaReceber, *dblPlanoContaPagar, *dblPlanoContaChequeDev,
        *dblPlanoContaVendaAVista, *dblPlanoContaVendaAPrazo, *dblPlanoContaOSVista,
        *dblPlanoContaOSPrazo;
    // Gerais: the supervisor password and its confirmation, never bound to the row.
    QLineEdit *edtSenhaMaster;
    QLineEdit *edtConfirmaSenha;
    QPushButton *bbConfirmarSenha;
    QLabel *LValidarSenha;
    QGroupBox *gbIGPM;
    QCheckBox *chkIndAutorizacao;
    RadioGroup *rgFormaEmitirNFe;
    RadioGroup *rgFormaVisualizarPreDanfe;

    void FormCreate();

public slots:
    void FormShow();
    void ac_alterarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void bbConfirmarSenhaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCadastros();
    QWidget *buildCadastroContas();
    QWidget *buildNotas();
    QWidget *buildPlanoContas();
    QWidget *buildGerais();
    QWidget *buildMesas();
    QCheckBox *check(QWidget *parent, const char *name, const QString &caption, const char *field);
    QLineEdit *number(QWidget *parent, const char *name, const char *field, int width = 90);
    QComboBox *lookup(QWidget *parent, const char *name, const char *field, ClientDataSet *list,
                      const char *key, const char *display);
    RadioGroup *radio(QWidget *parent, const char *name, const QString &caption,
                      const QStringList &items, const char *field);
    void editando(bool sim);
    void atualizaAcoes();
    bool m_shown = false;
};
