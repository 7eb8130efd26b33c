/*
 * Settles many receivables in one go, with one date, payment type and destination for all of them.
 * FormShow loads the open titles into the cds_Baixar rows, CalcularEncargosLote proposes each
 * row's charges, and cds_BaixarBeforePost keeps the amount to receive in step with edits.
 * bbGravarClick then validates, totals the marked rows to offer a credit, and posts them one by
 * one through baixarMarcados. The base dialog owns the grid, the widgets and the loops; this class
 * supplies what is particular to receivables.
 */
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"

#include "core/Utilities.h"
#include "finance/accounts/receivables/ReceivableCharges.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/BusinessClock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSet>
#include <QSpacerItem>

using namespace ReceivableSettlement;

TfLancamentosAReceber_BaixaEmLote::TfLancamentosAReceber_BaixaEmLote(QWidget *owner)
    : BatchSettlementDialog({"fLancamentosAReceber_BaixaEmLote", "Baixar Contas a Receber em Lote",
                             "0.0000", "Num_Nota integer",
                             {QStringLiteral("Juros"), QStringLiteral("Multa"),
                              QStringLiteral("Desconto")},
                             "edtDataRecebimento", "Data do Recebimento", "dblTipoRecebimento",
                             "Tipo de Recebimento", "pnlBanco", "dblPlanoConta", "cboxPlanoJuros",
                             200, "Atraso", "Total Saldo à Receber :", false},
                            owner)
{
    // These names are aliases of widgets the base constructor has already created, so both classes
    // work on the same objects.
    edtDataRecebimento = m_data;
    dblTipoRecebimento = m_tipo;
    pnlBanco = m_painelBanco;
    dblPlanoConta = m_plano;
    cboxPlanoJuros = m_planoJuros;
    const std::pair<const char *, const char *> rotulos[] = {
        {"Nome", "Nome do Cliente"}, {"Emissao", "Emissão"}, {"Num_Documento", "Documento"},
        {"Valor_Parcela", "Valor Parcela"}, {"Saldo", "Saldo Restante"},
        {"Valor_Pagar", "Valor à Receber"},
    };
    // The labels hold accented letters in narrow literals, hence fromUtf8; fromLatin1 would garble
    // them.
    for (const auto &[nome, rotulo] : rotulos)
        campo(nome)->setDisplayLabel(QString::fromUtf8(rotulo));
    lblCarencia = new QLabel(this);
    lblCarencia->setObjectName(QStringLiteral("lblCarencia"));
    m_campos->addWidget(lblCarencia, 2, 0, 1, 2);
    // The expanding spacer takes the spare width in column 4, which keeps the bank fields together
    // on the left.
    m_banco->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding), 0, 4);
}

TfLancamentosAReceber_BaixaEmLote::~TfLancamentosAReceber_BaixaEmLote() = default;

void TfLancamentosAReceber_BaixaEmLote::FormShow()
{
    // Drops the list file left by an earlier use before this batch is loaded.
    QFile::remove(arquivoLista());
    const int empresa = clientSession().idEmpresa_DM;
    edtDataRecebimento->setDate(businessClock().agora().date());
    clientSession().SelecionaConfig_Gerais_Empresa(empresa);
    const ReceivableCharges::Settings cfg = configuracoes();
    lblCarencia->setText(QStringLiteral("Dias de Carência : %1").arg(cfg.diasCarencia));
    // The %1 is passed unfilled, for the loader to put the company in. In SQL a null SINAL fails
    // both comparisons, so such rows are left out along with '-' and 'n'.
    carregarListas(QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = %1"),
                   QString());
    const int fixa = clientSession().cdsConfiguracoesGerais
                         ->fieldByName(QStringLiteral("CONTA_RECEBER_ID_PLANO_CONTA"))
                         ->asInteger();
    // Runs after the lists are loaded, as findData searches the combo's items. If the configured
    // account is not among them it gives -1, which leaves nothing selected.
    dblPlanoConta->setCurrentIndex(dblPlanoConta->findData(fixa));

    // One row for every listed receivable that still has a balance.
    m_tipoLancamento.clear();
    ClientDataSet *lista = receivablesData().cdsConsulta_A_Receber;
    carregarLinhas(lista, "NOME", [this, lista](int r) {
        auto valor = [lista, r](const char *nome) {
            return lista->valueAt(r, lista->fieldByName(QString::fromLatin1(nome)));
        };
        campo("Num_Nota")->setValue(valor("NUM_NOTA"));
        // The entry type is kept in a map by receivable ID rather than in the row, and
        // bbGravarClick looks it up again when it posts the title.
        m_tipoLancamento.insert(valor("ID").toInt(), valor("TIPO_LANCAMENTO").toString());
    });
}

// Proposes the charges for the current row from its balance, due date and the chosen receipt date.
// With a balance of 200, interest 4, fine 2 and discount 10, Valor_Pagar becomes 200 + 4 + 2 - 10
// = 196. Outros is set to 0 and takes no part in the sum.
void TfLancamentosAReceber_BaixaEmLote::CalcularEncargosLote()
{
    const double saldo = campo("Saldo")->asFloat();
    const QDate vencimento = campo("Vencimento")->asDate();
    const QDate recebimento = edtDataRecebimento->date();
    const ReceivableCharges::Proposal p = ReceivableCharges::propor(
        saldo, vencimento, recebimento, configuracoes(), {}, 0,
        historico(campo("ID")->asInteger(), campo("ID_Empresa")->asInteger()));
    campo("Atraso")->setAsInteger(DiasEntreDatas(vencimento, recebimento));
    campo("Juros")->setAsFloat(p.juros);
    campo("Multa")->setAsFloat(p.multa);
    campo("Outros")->setAsFloat(0);
    campo("Desconto")->setAsFloat(p.desconto);
    campo("TXJuros")->setAsFloat(0);
    campo("TXMulta")->setAsFloat(p.taxaMulta);
    campo("TXOutros")->setAsFloat(0);
    campo("TXDesconto")->setAsFloat(0);
    campo("Valor_Pagar")->setAsFloat(saldo + p.juros + p.multa - p.desconto);
}

// Recomputes the amount from the row's current charges before each post, so a charge edited by
// hand does not leave the old total behind.
void TfLancamentosAReceber_BaixaEmLote::cds_BaixarBeforePost()
{
    const Taxas t = PreencherTaxasLote(campo("Saldo")->asFloat(), campo("Juros")->asFloat(),
                                       campo("Multa")->asFloat(), campo("Desconto")->asFloat());
    campo("Valor_Pagar")->setAsFloat(t.valorPagar);
}

void TfLancamentosAReceber_BaixaEmLote::bbGravarClick()
{
    validarBaixa();
    const bool banco = rgTipoParam->itemIndex() == 1;
    const QDate recebimento = edtDataRecebimento->date();
    if (!confirmarDataSeguranca(recebimento, true))
        abortSilently();
    const int plano = postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();
    const int conta = DBLCBOxIDContaBancaria->currentData().toInt();
    const int planoJuros = cboxPlanoJuros->currentData().toInt();

    // A return's unidentified credit is offered once for the whole batch: it pays the marked
    // titles in their order while it lasts; what is left of it is the customer's credit only
    // when the titles are of one customer.
    Settlement::CreditoNaoIdentificado credito;
    {
        double total = 0;
        QSet<int> clientes;
        QString nome;
        // The totalling loop moves the cursor, so the position is saved here and restored before
        // the posting starts.
        const auto marca = cds_Baixar->bookmark();
        for (cds_Baixar->first(); !cds_Baixar->eof(); cds_Baixar->next()) {
            if (campo("Marcar")->asString() != QLatin1String("S"))
                continue;
            // Uses the same calculation as the posting below, so the credit is offered against the
            // sum that will be charged.
            total += PreencherTaxasLote(campo("Saldo")->asFloat(), campo("Juros")->asFloat(),
                                        campo("Multa")->asFloat(), campo("Desconto")->asFloat())
                         .valorPagar;
            // The set drops repeats: two titles of customer 7 leave one entry and 7 is passed on,
            // while titles of 7 and 9 leave two entries and 0 is passed, meaning no single
            // customer.
            clientes.insert(clienteDoTitulo(campo("ID")->asInteger()));
            nome = campo("Nome")->asString();
        }
        cds_Baixar->gotoBookmark(marca);
        credito.oferecer(clientSession().idEmpresa_DM,
                         clientes.size() == 1 ? *clientes.begin() : 0, nome, total);
    }

    // The lambda posts the row the cursor is on, once per marked title. It captures locals by
    // reference, which holds because it is used only during this call. The count returned goes to
    // concluir.
    const int baixados = baixarMarcados([&] {
        const double saldo = campo("Saldo")->asFloat();
        const Taxas tx = PreencherTaxasLote(saldo, campo("Juros")->asFloat(),
                                            campo("Multa")->asFloat(), campo("Desconto")->asFloat());
        const double outros = campo("Outros")->asFloat();
        Titulo t;
        t.id = campo("ID")->asInteger();
        t.idEmpresa = campo("ID_Empresa")->asInteger();
        t.nomeCliente = campo("Nome")->asString();
        t.vencimento = campo("Vencimento")->asDate();
        t.numDocumento = campo("Num_Documento")->asString();
        t.numNota = campo("Num_Nota")->asInteger();
        // A title missing from the map is treated as type "M".
        t.tipoLancamento = m_tipoLancamento.value(t.id, QStringLiteral("M"));
        // Document 4501 with Parcelas "2" gives "4501 -PARC.2".
        const QString documento =
            t.numDocumento + QStringLiteral(" -PARC.") + campo("Parcelas")->asString();
        // Only the description is cut to 50 characters; the title and the statement entry keep the
        // full name.
        const QString descricao = t.nomeCliente.left(50);
        const Pagamento p = pagamentoDaLinha(tx);
        const Textos textos{descricao, documento, descricao, documento};
        // Asked again for each title. While the credit is accepted it pays the title and the cash
        // or bank posting below is skipped.
        if (credito.aceito()) {
            bool gravado = false;
            try {
                gravarBaixaComCredito(credito, t, textos, p, plano);
                gravado = true;
            } catch (...) {
                // A failed write must still close this title's use of the credit, as not recorded,
                // before the exception goes on to the caller.
                credito.concluir(false);
                throw;
            }
            credito.concluir(gravado);
            return;
        }
        // The statement entry is a callback for the settlement to run, carrying interest, fine and
        // other charges separately from the total.
        gravarBaixa(t, textos, p, banco ? Destino::Banco : Destino::Caixa, plano, [&] {
            return lancarExtratoLote(conta, plano, planoJuros, t.nomeCliente, documento,
                                     recebimento, tx.valorPagar, tx.juros, tx.multa, outros);
        });
    });
    concluir(baixados);
}
