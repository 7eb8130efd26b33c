#pragma once

// The follow-up ("Acompanhamento") page of a registry: the contacts the current company had
// with one partner in a period, narrowed by reason, kind and channel, with the dialog that
// records or edits a contact, its removal under the supervisor's password and the period's
// report. The customer and the supplier registries each build it with their Parceiro.

#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class ClientDataSet;
class DataGrid;
class FollowUpDialog;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDMCRM_Client;
class TfRelClienteAcompanhamento;

class AbaAcompanhamentoParceiro : public QWidget
{
    Q_OBJECT
public:
    // What one registry's page has of its own.
    struct Parceiro
    {
        // The partner's follow-ups in the CRM data module, and the call that selects them.
        ClientDataSet *TDMCRM_Client::*acompanhamentos = nullptr;
        bool (TDMCRM_Client::*selecionar)(const QString &, const QString &, const QVariantList &) = nullptr;
        // The partner's column in those rows ("ID_CLIENTE").
        const char *colunaId = nullptr;
        // The partner whose rows are selected, read at each selection.
        std::function<int()> id;
        // The dialog that records or edits a contact with that partner, over `dono`.
        std::function<std::unique_ptr<FollowUpDialog>(QWidget *dono)> dialogo;
        // The period's report, headed by the partner's row (none: the header stays blank) under
        // its name column, and the partner's municipality as the registry names it.
        std::function<std::unique_ptr<TfRelClienteAcompanhamento>()> relatorio;
        std::function<ClientDataSet *()> cadastro;
        const char *campoNome = nullptr;
        std::function<QString(ClientDataSet *cadastro)> municipio;
        // The table a removal's audit row names, and the module the message window names.
        const char *tabelaAuditoria = nullptr;
        const char *modulo = nullptr;
        // The customer's page keeps a margin of its own inside its tab and warns, in red, that
        // only the current company's contacts are listed; the supplier's does neither.
        bool margemPropria = false;
        bool avisoEmpresaCorrente = false;
    };

    AbaAcompanhamentoParceiro(Parceiro parceiro, QWidget *parent = nullptr);

    QDateEdit *dtpInicioAcompanhamento, *dtpFimAcompanhamento;
    QComboBox *cbFiltrarMotivo, *cbFiltrarMotivoTipo, *cbFiltrarCanal;
    QPushButton *sbFiltrarAcompanhamento, *sbInseirAcomapanhamento, *sbAlterarAcompanhamento,
        *sbExcluirAcompanhamento, *sbHistoricoAcompanhamento;
    DataGrid *GridAcompanhamento;
    QPlainTextEdit *mmoConversa;
    QLabel *lblConversasSelecionadas;
    // Maps each entry of the channel filter to the channel's ID (entry 0 "Nenhum" to 0).
    QVector<int> ListarCampoCanalContato;

    // The condition of the follow-up selection from the filters.
    QString condicaoAcompanhamento() const;
    // Lists the channels as they are now under "Nenhum": on the channel chosen before when
    // asked to keep it and it is still there, else on "Nenhum".
    void listarCanais(bool manterEscolhido);
    // "Conversas selecionadas": the rows listed (0 when nothing is open).
    void atualizaContagem();

public slots:
    void SelecionarAcompanhamento();
    void sbFiltrarAcompanhamentoClick();
    void sbInseirAcomapanhamentoClick();
    void sbAlterarAcompanhamentoClick();
    void sbExcluirAcompanhamentoClick();
    void sbHistoricoAcompanhamentoClick();

private:
    ClientDataSet *acompanhamentos() const;
    // The follow-up dialog on the partner, inserting or editing; when confirmed the list
    // stands on the row written and the notice is shown.
    void editarAcompanhamento(bool inserir, const QString &aviso);
    void posicionar(int id);

    Parceiro m_parceiro;
};
