// The cash book of the banking module: the cash of the day of each company and user, the
// movements settlements post into it and take out again, the cash selectors and sums the cash
// screens and the cash-flow summary read, and the extra values counted in a cash box.
#include "finance/banking/BankingData.h"

#include "data/ClientSession.h"
#include "data/DMClient2.h"
#include "data/ServerConnections.h"
#include "data/SalePayments.h"
#include "data/UserFeedback.h"
#include "finance/banking/BankingDataShared.h"
#include "platform/Format.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/SqlStatement.h"
#include "finance/CounterSales.h"

namespace {

// Shared by the three lookups that read the FECHADO flag, so an error in any of them is reported
// under the same title.
const QString kTituloCaixaFechado = QStringLiteral("Retorno Caixa Fechado ou Aberto ");

// The cash book's own message window: modal, with its OK button, on a coloured panel.
void mostrarAvisoCaixa(const QString &texto, const QColor &cor)
{
    // The application is raised first because a modal window opened behind another program would
    // look like a hang to the user.
    UserFeedback::bringApplicationToFront();
    UserFeedback::WindowLook look;
    look.text = texto;
    look.secondLine = QStringLiteral("Korva - Brenta");
    look.module = QStringLiteral("Modulo - CAIXA TESOURARIA");
    look.okButton = true;
    look.panel = cor;
    UserFeedback::showModal(look);
}

void avisarCaixaFechado()
{
    // Says "closed or not opened" because CaixaFechadoData gives the same false for both, and its
    // callers cannot tell them apart.
    mostrarAvisoCaixa(QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o "
                                     "Usuário !!!\n(Para efetuar este procedimento o mesmo tem "
                                     "que ser aberto ou reaberto.)"),
                      Qt::yellow);
}

// Two fixed decimals for the log of a settlement that skipped the cash: 5 is written with both
// zeros, as in 5.00.
QString valor2Casas(double valor)
{
    return Format::formatFloat(QStringLiteral("0.00"), valor);
}

// The default number text of the audit rows (decimal comma).
QString valorTexto(double valor)
{
    return Format::generalText(valor).replace(QLatin1Char('.'), Format::kDecimalSeparator);
}

} // namespace

// --- the cash of the day -----------------------------------------------------------------------

bool BankingData::CaixaFechado(int iIDUsuario, int iIDEmpresa, int iIDCaixa)
{
    // The placeholder cash 0 stands for settlements that skip the cash: always usable,
    // although its row is closed.
    if (iIDCaixa == 0)
        return true;
    // Despite the name, true means that the cash can be used. The company and the user are part of
    // the condition, so another user's cash is not found, and a cash that is not found counts as
    // usable here.
    ClientDataSet *ds = DMClient2->sds_Exec_2Camadas;
    const bool found = openSelection(ds,
                                     QStringLiteral(" Select FECHADO  from CAIXA "
                                                    " Where ID = :pa0  and ID_Empresa = :pa1 "
                                                    " and ID_USUARIO = :pa2 "),
                                     {iIDCaixa, iIDEmpresa, iIDUsuario}, kTituloCaixaFechado);
    // An inactive dataset marks a failed query, as opposed to one without rows. A failure refuses
    // the cash, so nothing is posted on a guess.
    if (!ds->active())
        return false;
    // Just an "S" closes the cash; a null or blank flag leaves it open. The text is trimmed
    // because a fixed-width column would come back padded with spaces, and the comparison would
    // then miss a closed cash.
    const bool usavel =
        !found
        || ds->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed() != QLatin1String("S");
    ds->close();
    return usavel;
}

// Here too true means usable, but the cash is looked up by day and a missing one is not accepted
// as it is. With UTILIZA_CAIXA_TESOURARIA set to "N" it is opened on the spot, so this question
// can insert a row; with any other setting the answer is false.
bool BankingData::CaixaFechadoData(int iIDUsuario, int iIDEmpresa, const QDate &dtData)
{
    ClientDataSet *ds = DMClient2->sds_Exec_2Camadas;
    const bool found =
        openSelection(ds,
                      QStringLiteral(" Select FECHADO  from CAIXA "
                                     " Where ID_Empresa = :pa0  and ID_USUARIO = :pa1 "
                                     " and DATA = :pa2 "),
                      {iIDEmpresa, iIDUsuario, dtData}, kTituloCaixaFechado);
    if (!ds->active())
        return false;
    if (found) {
        const bool aberto =
            ds->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed() != QLatin1String("S");
        ds->close();
        return aberto;
    }
    // Closed before the opening below, which runs its own queries through this same dataset.
    ds->close();
    // A result of 0 means that the cash could not be opened, and it is passed on as not usable.
    if (DMClient2->configuracaoGeral("UTILIZA_CAIXA_TESOURARIA") == QLatin1String("N"))
        return IncluirCaixaAutomatico(dtData, iIDEmpresa, iIDUsuario) != 0;
    return false;
}

// Answers the same question as CaixaFechadoData without its side effect: where the cash would be
// opened automatically, this says yes and inserts nothing. It suits a check made ahead of a
// posting that may still be given up.
bool BankingData::CaixaAceitaFechamento(int iIDUsuario, int iIDEmpresa, const QDate &dtData)
{
    ClientDataSet *ds = DMClient2->sds_Exec_2Camadas;
    const bool found =
        openSelection(ds,
                      QStringLiteral(" Select FECHADO  from CAIXA "
                                     " Where ID_Empresa = :pa0  and ID_USUARIO = :pa1 "
                                     " and DATA = :pa2 "),
                      {iIDEmpresa, iIDUsuario, dtData}, kTituloCaixaFechado);
    if (!ds->active())
        return false;
    const bool aberto =
        found && ds->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed() != QLatin1String("S");
    ds->close();
    // An existing cash decides by its own flag; the setting is consulted when the day has none.
    if (found)
        return aberto;
    return DMClient2->configuracaoGeral("UTILIZA_CAIXA_TESOURARIA") == QLatin1String("N");
}

// True when the movement's row exists in the database under this company and cash.
// DesvincularAOCaixa uses a false answer to tell the user that the amount was posted straight to a
// bank statement.
bool BankingData::Caixa_Movimento_No_Banco(int iIDUsuario, int iIDEmpresa, int iIDCaixa,
                                           int iIDCaixaMovimento)
{
    Q_UNUSED(iIDUsuario);
    return selectExists(DMClient2->sds_Exec_2Camadas,
                        QStringLiteral(" Select VALOR_CREDITO, VALOR_DEBITO  From CAIXA_MOVIMENTO "
                                       " Where ID = :pa0  and ID_Empresa = :pa1 "
                                       " and ID_CAIXA = :pa2 "),
                        {iIDCaixaMovimento, iIDEmpresa, iIDCaixa},
                        QStringLiteral("Retorno Caixa Movimento Banco S/N "));
}

// Returns the id of the day's cash for the user, opening one if needed, or 0 when the insert is
// refused. It is safe to call for a day that already has a cash, because the search is repeated
// under the lock and the existing id is returned.
int BankingData::IncluirCaixaAutomatico(const QDate &dData, int iID_Empresa, int iID_Usuario)
{
    const QString titulo = QStringLiteral("Abrir o caixa automaticamente.");
    // Used before and after the insert. The ordering makes both searches settle on the lowest id
    // if a day holds more than one cash.
    const QString doDia = QStringLiteral(" select c.id  from caixa c  where c.id_empresa = :pa0 "
                                         " and c.id_usuario = :pa1  and c.data = :pa2 "
                                         " order by c.id ");
    SqlTransaction tx(*serverConnections().Conexao);
    // Two workstations of the same user that post on a day without a cash would each open one,
    // and a sale left in the second would miss the closing of the first: the user's row is
    // held while the day's cash is looked for again and opened.
    lerComTrava(
        *serverConnections().Conexao,
        QStringLiteral("select PKIDUSUARIO from USUARIO where PKIDUSUARIO = :pa0 with lock"),
        {iID_Usuario});
    const int aberto = selectValue(DMClient2->sds_Exec_2Camadas, doDia,
                                   {iID_Empresa, iID_Usuario, dData}, QStringLiteral("ID"), titulo)
                           .toInt();
    // Another workstation may have opened the cash while this one waited for the lock; its cash is
    // then used. The commit ends the hold on the user's row.
    if (aberto != 0) {
        tx.commit();
        return aberto;
    }
    // The automatic cash starts from zero: it never carries the previous day's balance. The
    // key comes from the table's trigger.
    if (!runStatement(QStringLiteral(
                          " Insert Into CAIXA (id_empresa, id_usuario, data, hora_abertura,"
                          " tipo_caixa, moeda, dinheiro, cheque_avista, saldo_inicial,"
                          " saldo_final, credito_movimento, debito_movimento,"
                          " faturamento_dinheiro, diferenca, fechado) "
                          " Values (:pa0, :pa1, :pa2, :pa3, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N') "),
                      {iID_Empresa, iID_Usuario, dData, DMClient2->agora().time()}, titulo))
        return 0;
    // The insert does not hand back the key its trigger assigned, so the row is found again by
    // company, user and day. The user lock is still held, so no other automatic opening can come
    // in between.
    const int id = selectValue(DMClient2->sds_Exec_2Camadas, doDia,
                               {iID_Empresa, iID_Usuario, dData}, QStringLiteral("ID"), titulo)
                       .toInt();
    tx.commit();
    return id;
}

// Looks at the company and the day alone, so the cash found may belong to any user. It takes the
// lowest id and does not open one; RetornaID_CaixaDiaPorUsuario is the variant for a particular
// user.
int BankingData::RetornaID_CaixaDia(const QDate &dData, int iID_Empresa)
{
    return selectValue(DMClient2->sds_Exec_2Camadas,
                       QStringLiteral(" select ID  from CAIXA  where DATA = :pa0 "
                                      " and ID_Empresa = :pa1  order by ID "),
                       {dData, iID_Empresa}, QStringLiteral("ID"),
                       QStringLiteral("Retorno Caixa ID Dia "))
        .toInt();
}

// Gives the id whether the cash is open or closed, so a caller that posts has to check the flag
// separately. Like CaixaFechadoData, it opens a missing cash when UTILIZA_CAIXA_TESOURARIA is "N".
// A 0 means no cash, a failed query or a refused opening.
int BankingData::RetornaID_CaixaDiaPorUsuario(const QDate &dData, int iID_Empresa, int iID_Usuario)
{
    ClientDataSet *ds = DMClient2->sds_Exec_2Camadas;
    const bool found = openSelection(ds,
                                     QStringLiteral(" select ID  from CAIXA  where DATA = :pa0 "
                                                    " and ID_Empresa = :pa1  and ID_USUARIO = :pa2 "
                                                    " order by ID "),
                                     {dData, iID_Empresa, iID_Usuario},
                                     QStringLiteral("Retorno Caixa ID Dia por Usuário "));
    // A database error is no reason to open a second cash of the day.
    if (!ds->active())
        return 0;
    if (found) {
        const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        ds->close();
        return id;
    }
    ds->close();
    if (DMClient2->configuracaoGeral("UTILIZA_CAIXA_TESOURARIA") == QLatin1String("N"))
        return IncluirCaixaAutomatico(dData, iID_Empresa, iID_Usuario);
    return 0;
}

// --- movements ---------------------------------------------------------------------------------

std::optional<QString> BankingData::FechadoTravado(int iIDCaixa, int iIDEmpresa)
{
    // Reads the flag and holds the cash's row until the surrounding transaction ends, so a closing
    // elsewhere has to wait for this posting. It is of use only inside a transaction. No value
    // means that the row was not found; the callers turn that into an empty text, which does not
    // count as closed.
    const std::optional<QSqlRecord> linha = lerComTrava(
        *serverConnections().Conexao,
        QStringLiteral("select FECHADO from CAIXA where ID = :pa0 and ID_EMPRESA = :pa1 with lock"),
        {iIDCaixa, iIDEmpresa});
    if (!linha)
        return std::nullopt;
    return linha->value(0).toString().trimmed();
}

// Posts one movement into the user's cash of the day and returns its id, which is negative on some
// stations, or 0 when the settlement goes on without the cash. A refusal does not come back as a
// value: it leaves through abortSilently, and the code after those calls relies on not being
// reached. Callers should therefore test for 0 and not for a positive id.
int BankingData::VincularAOCaixa(int idUsuario, int iIDEmpresa, int iIDPlanoConta,
                                 const QDateTime &dtDataHora, const QString &sDescricao,
                                 const QString &sNumDoc, const QString &sTipoCD, double dVCredito,
                                 double dVDebito)
{
    const QDate dia = dtDataHora.date();
    // The movement, its audit row and the hold on the cash stand or go with the caller's
    // posting.
    SqlTransaction tx(*serverConnections().Conexao);
    // This first look also opens a missing cash where the setting allows it, so the lookup that
    // follows normally finds an id.
    if (!CaixaFechadoData(idUsuario, iIDEmpresa, dia)) {
        avisarCaixaFechado();
        abortSilently();
    }

    const int idCaixa = RetornaID_CaixaDiaPorUsuario(dia, iIDEmpresa, idUsuario);
    // Closed by another workstation of the user since it was looked at: the posting waited
    // for that closing and now may not enter the cash.
    if (idCaixa != 0
        && FechadoTravado(idCaixa, iIDEmpresa).value_or(QString()) == QLatin1String("S")) {
        avisarCaixaFechado();
        abortSilently();
    }
    // Settling without the cash takes three things in order: the user's confirmation, the master
    // password and a written audit row. Giving up at any of them ends the posting with nothing
    // recorded.
    if (idCaixa == 0) {
        UserFeedback::bringApplicationToFront();
        if (!UserFeedback::confirm(
                QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia.\n"
                               " Deseja baixar sem movimentar o Caixa ?")))
            abortSilently();
        if (!UserFeedback::askMasterPassword(QStringLiteral("Baixar sem movimentar o caixa, que não foi aberto no dia %1").arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"), dia))))
            abortSilently();
        // The settlement goes on only with its audit row: without it, it is undone.
        const bool auditado = clientSession().ExecutaSQLLog(
            idUsuario, QStringLiteral("B"),
            QStringLiteral(" | ID_EMPRESA=%1 | ID_PLANO_CONTA=%2 | DESCRICAO=%3 | DOCMENTO=%4"
                           " | ID_USUARIO=%5 | TIPO=%6 | VALOR_CREDITO=%7 | VALOR_DEBITO=%8"
                           " | DATA=%9")
                .arg(QString::number(iIDEmpresa), QString::number(iIDPlanoConta), sDescricao,
                     sNumDoc, QString::number(idUsuario), sTipoCD, valor2Casas(dVCredito),
                     valor2Casas(dVDebito), Format::formatDate(QStringLiteral("dd/mm/yyyy"), dia)),
            DMClient2->agora(), QStringLiteral("Não Movimentou o Caixa"));
        if (!auditado)
            abortSilently();
        // The placeholders the settlement points at normally exist: these only bring back a
        // missing one, and their refusal is expected and silent.
        clientSession().ExecutaSQL(
            QStringLiteral("INSERT INTO CAIXA (id,id_empresa,id_usuario,data,"
                           "tipo_caixa) Values(0,%1,%2,'01.01.2000','T')")
                .arg(iIDEmpresa)
                .arg(idUsuario));
        // Comes second because this placeholder movement points at cash 0, which the statement
        // before it provides.
        clientSession().ExecutaSQL(
            QStringLiteral("INSERT INTO CAIXA_MOVIMENTO (id,id_empresa,id_caixa,"
                           "id_plano_conta,Descricao) Values(0,%1,0,0,"
                           "'Não Movimenta Caixa')")
                .arg(iIDEmpresa));
        UserFeedback::bringApplicationToFront();
    }

    // The screens show the cash's movements, and the workstation's point of sale says how
    // its keys are stored.
    // A run of settlements into one cash inside one transaction (a bank return of a thousand
    // titles) appends to the list it read in that transaction instead of reading the whole
    // cash again for every title. A new transaction, or none, reads it anew: rows of a
    // transaction rolled back never stay in the list.
    const QString condicao =
        QStringLiteral(" and ID_EMPRESA = %1 and ID_CAIXA = %2").arg(iIDEmpresa).arg(idCaixa);
    // The order is part of the text compared below, so it is kept in one place for both the
    // comparison and the selection.
    const QString ordem = QStringLiteral(" Order by TIPO,VALOR_CREDITO,VALOR_DEBITO");
    const quint64 transacao = serverConnections().Conexao->transactionSerial();
    // Has to match, character for character, the text that SelecionaCaixaMovimento builds. If the
    // two drift apart the comparison below fails each time, and the whole cash is read again for
    // every title.
    const QString sql =
        QStringLiteral(" select *  from CAIXA_MOVIMENTO  where 1=1 ") + condicao + ordem;
    // The list is reused only when all of this holds: there is a transaction, it is the one the
    // list was read in, the dataset is open without unsaved changes, and its text names the same
    // company and cash. A serial of 0 means no transaction and forces a fresh read.
    const bool listaLida = transacao != 0 && transacao == m_transacaoCaixaMovimento
                           && cdsCaixa_Movimento->active()
                           && cdsCaixa_Movimento->changeCount() == 0
                           && cdsCaixa_Movimento->commandText() == sql;
    if (!listaLida) {
        SelecionaCaixaMovimento(condicao, ordem);
        // Remembered for the next settlement's comparison. VinculosDoCaixa sets it back to 0 when
        // movements were added behind the list's back.
        m_transacaoCaixaMovimento = transacao;
    }
    counterSales().SelecinaPDVPadrao();
    // Without a cash there is no movement to insert. The commit keeps the audit row, and the 0
    // tells the caller to point the settlement at the placeholders.
    if (idCaixa == 0) {
        tx.commit();
        return 0;
    }

    ClientDataSet *mov = cdsCaixa_Movimento;
    if (!mov->active())
        abortSilently(); // the movements could not be read: already told
    ClientDataSet *pdv = counterSales().cdsPDV;
    // A station without a selected point of sale counts as 0 and keeps its keys positive.
    const int tipoConexao = pdv->active() && !pdv->isEmpty()
                                ? pdv->fieldByName(QStringLiteral("TIPO_CONEXAO"))->asInteger()
                                : 0;
    mov->append();
    if (tipoConexao >= 1) {
        Field *id = mov->fieldByName(QStringLiteral("ID"));
        // Turns the key that the new row already carries after append() into its negative, for
        // example 501 into -501, so the sign tells the two kinds of station apart. It has to
        // happen before post(), since the id returned below is read from the row.
        id->setAsInteger(-id->asInteger());
    }
    mov->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(iIDEmpresa);
    mov->fieldByName(QStringLiteral("ID_CAIXA"))->setAsInteger(idCaixa);
    mov->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->setAsInteger(iIDPlanoConta);
    mov->fieldByName(QStringLiteral("DATA_HORA"))->setAsDateTime(dtDataHora);
    // Cut to 50 characters, and the document number to 40. VinculosDoCaixa::vincular makes the
    // same cuts, so both ways of posting store the same text; change them together.
    mov->fieldByName(QStringLiteral("DESCRICAO"))->setAsString(sDescricao.left(50));
    mov->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->setAsString(sNumDoc.left(40));
    mov->fieldByName(QStringLiteral("TIPO"))->setAsString(sTipoCD);
    mov->fieldByName(QStringLiteral("VALOR_CREDITO"))->setAsFloat(dVCredito);
    mov->fieldByName(QStringLiteral("VALOR_DEBITO"))->setAsFloat(dVDebito);
    mov->post();
    const int idMovimento = mov->fieldByName(QStringLiteral("ID"))->asInteger();
    // A movement the database refused was reported by the save-error handler; the payment
    // must not be recorded against a movement that does not exist.
    if (mov->applyUpdates(0) > 0) {
        mov->cancelUpdates();
        abortSilently();
    }
    tx.commit();
    return idMovimento;
}

// Serves a run of movements that share user, company, account plan and moment, so that the later
// ones can skip the checks and the dataset. quantos is the size of the block of keys to reserve;
// it is raised to at least 1, because a generator step of 0 would reserve nothing.
BankingData::VinculosDoCaixa::VinculosDoCaixa(int idUsuario, int iIDEmpresa, int iIDPlanoConta,
                                              const QDateTime &quando, int quantos)
    : m_usuario(idUsuario), m_empresa(iIDEmpresa), m_plano(iIDPlanoConta), m_quando(quando),
      m_quantos(qMax(1, quantos))
{
}

BankingData::VinculosDoCaixa::~VinculosDoCaixa()
{
    // The cash's list read for the first movement lacks the ones added here: the next
    // settlement reads it again.
    bankingData().m_transacaoCaixaMovimento = 0;
}

// The first movement goes through VincularAOCaixa with its checks, questions and lock; the
// following ones are inserted directly into the same cash. They do not look at the closed flag
// again, so the caller has to keep one transaction open around the whole run: that is what holds
// the cash after the first movement.
int BankingData::VinculosDoCaixa::vincular(const QString &sDescricao, const QString &sNumDoc,
                                           const QString &sTipoCD, double dVCredito,
                                           double dVDebito)
{
    BankingData &dados = bankingData();
    if (m_primeiro) {
        m_primeiro = false;
        const int id = dados.VincularAOCaixa(m_usuario, m_empresa, m_plano, m_quando, sDescricao,
                                             sNumDoc, sTipoCD, dVCredito, dVDebito);
        // The cash and the sign of the key are learned from the first movement. With an id of 0
        // m_idCaixa is left alone, and the sign is not needed.
        if (id != 0) {
            m_idCaixa = dados.RetornaID_CaixaDiaPorUsuario(m_quando.date(), m_empresa, m_usuario);
            m_negativo = id < 0;
        }
        return id;
    }
    // The first movement went without the cash, so the others do too, without asking the user
    // again.
    if (m_idCaixa == 0)
        return 0;
    SqlConnection &conexao = *serverConnections().Conexao;
    // Reserves a block of keys in one trip. gen_id returns the value after the step, which is the
    // last key of the block: from 1000 with m_quantos 50 it gives 1050, and the keys run from 1001
    // to 1050. A longer run than announced simply reserves another block, and unused keys remain
    // as gaps.
    if (m_proximaChave > m_ultimaChave) {
        m_ultimaChave = conexao
                            .value(QStringLiteral("select gen_id(GEN_CAIXA_MOVIMENTO_ID, %1) "
                                                  "from RDB$DATABASE")
                                       .arg(m_quantos))
                            .toLongLong();
        m_proximaChave = m_ultimaChave - m_quantos + 1;
    }
    // Prepared once, at the second movement, and then executed again with new values. A run of a
    // single movement does not need it.
    if (!m_inserir)
        m_inserir = std::make_unique<SqlStatement>(
            conexao, QStringLiteral("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, "
                                    "ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, TIPO, "
                                    "VALOR_CREDITO, VALOR_DEBITO) values (:pa0, :pa1, :pa2, "
                                    ":pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9)"));
    // A point-of-sale station keeps its keys negated, as the first movement did.
    const int id = int(m_negativo ? -m_proximaChave : m_proximaChave);
    ++m_proximaChave;
    // The values follow the order of the column list in the statement above, so a new column has
    // to be added in both places. Amounts are rounded to cents, halves away from zero.
    m_inserir->execute({id, m_empresa, m_idCaixa, m_plano, m_quando, sDescricao.left(50),
                        sNumDoc.left(40), sTipoCD, Format::roundHalfAway(dVCredito, 2),
                        Format::roundHalfAway(dVDebito, 2)});
    return id;
}

// Takes a settlement's movement out of the cash and logs it. Like the posting, it refuses through
// abortSilently, so the value that comes back is true. sTipoCD and dValor serve the log text
// alone; the row is found by its three ids.
bool BankingData::DesvincularAOCaixa(int iIDUsuario, int iIDEmpresa, int iIDCaixa,
                                     int iIDCaixaMovimento, const QString &sTipoCD, double dValor)
{
    // The removal goes with the caller's reversal, the cash held until it commits: a closing
    // of the cash on another workstation counts the movement or finds it gone, never both.
    SqlTransaction tx(*serverConnections().Conexao);
    // The flag is looked at twice: a plain read that also checks the user, then a read that holds
    // the cash's row, because the cash may have been closed in between. Cash 0 is the placeholder
    // and is not held.
    if (!CaixaFechado(iIDUsuario, iIDEmpresa, iIDCaixa)
        || (iIDCaixa != 0
            && FechadoTravado(iIDCaixa, iIDEmpresa).value_or(QString()) == QLatin1String("S"))) {
        avisarCaixaFechado();
        abortSilently();
    }
    // The message does not end the removal: the delete below then finds no row to remove, the log
    // row is still written and the caller's reversal goes on.
    if (!Caixa_Movimento_No_Banco(iIDUsuario, iIDEmpresa, iIDCaixa, iIDCaixaMovimento)) {
        // It went straight to a bank statement: the user removes it there.
        mostrarAvisoCaixa(QStringLiteral("Atenção... Não lançado no Caixa para o Usuário !!!\n"
                                         "(Foi lançado direto no Extrato Bancário, o mesmo deve "
                                         "ser excluido manualmente.)"),
                          Qt::green);
    }
    // A reversal stands only whole: a movement left in the cash, or one gone without its audit
    // row, undoes it (each step told the user).
    if (!DMClient2->ExecutaSQL_ExceptionDM2(
            QStringLiteral(" Delete From CAIXA_MOVIMENTO  Where ID = %1"
                           " AND ID_CAIXA = %2 AND ID_EMPRESA = %3")
                .arg(iIDCaixaMovimento)
                .arg(iIDCaixa)
                .arg(iIDEmpresa)))
        abortSilently();
    if (!clientSession().ExecutaSQLLog(
            iIDUsuario, QStringLiteral("D"),
            QStringLiteral(" ID=%1 | ID_CAIXA=%2 | ID_EMPRESA=%3 | TIPO=%4"
                           " | VALOR=%5")
                .arg(QString::number(iIDCaixaMovimento), QString::number(iIDCaixa),
                     QString::number(iIDEmpresa), sTipoCD, valorTexto(dValor)),
            DMClient2->agora(), QStringLiteral("Caixa Movimento")))
        abortSilently();
    tx.commit();
    return true;
}

namespace {

// Deletes the movement of every link row the dataset holds: a sale or order paid in two
// money types posted two movements.
void excluirMovimentosVinculados(ClientDataSet *vinculos, TDMClient2 &dm)
{
    // Goes by the ids stored in each link row, so a movement is removed from the cash it was
    // posted to, even if that is not today's. The link rows themselves are left in place here.
    for (vinculos->first(); !vinculos->eof(); vinculos->next()) {
        dm.ExecutaSQL_ExceptionDM2(
            QStringLiteral("DELETE FROM CAIXA_MOVIMENTO Where ID=%1 and ID_EMPRESA=%2"
                           " and ID_CAIXA=%3")
                .arg(vinculos->fieldByName(QStringLiteral("ID_CAIXA_MOVIMENTO"))->asInteger())
                .arg(vinculos->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger())
                .arg(vinculos->fieldByName(QStringLiteral("ID_CAIXA"))->asInteger()));
    }
}

} // namespace

// Stops the caller when the lookup of the day's cash gave 0. It returns normally for any other id,
// including that of a closed cash, since it sees the id and not the flag.
void exigirCaixaDoDia(int idCaixa)
{
    if (idCaixa != 0)
        return;
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(
        QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia e Usuário. "
                       "Erro de Lógica."));
    abortSilently();
}

// The day has to have a cash before anything is touched, but its id is not used for the deletes,
// which follow the link rows of the coupon. A coupon without links is not an error, and the result
// is true then as well.
bool BankingData::ExcluirCupom_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDCupom,
                                               const QDateTime &dtDataHora)
{
    exigirCaixaDoDia(RetornaID_CaixaDiaPorUsuario(dtDataHora.date(), iIDEmpresa, iIDUsuario));
    if (SelecionaCupomCaixaMovimento(
            QStringLiteral(" and ID_CUPOM=%1 and ID_EMPRESA=%2").arg(iIDCupom).arg(iIDEmpresa)))
        excluirMovimentosVinculados(cdsCupomFiscal_Caixa_Movimento, *DMClient2);
    return true;
}

// Works like ExcluirCupom_Caixa_Movimento, with the link table of the service orders in place of
// that of the coupons.
bool BankingData::ExcluirOS_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDOS,
                                            const QDateTime &dtDataHora)
{
    exigirCaixaDoDia(RetornaID_CaixaDiaPorUsuario(dtDataHora.date(), iIDEmpresa, iIDUsuario));
    if (SelecionaOSCaixaMovimento(
            QStringLiteral(" and ID_OS=%1 and ID_EMPRESA=%2").arg(iIDOS).arg(iIDEmpresa)))
        excluirMovimentosVinculados(cdsOrdemServico_Caixa_Movimento, *DMClient2);
    return true;
}

// --- cash selectors and sums -------------------------------------------------------------------

bool BankingData::SelecionaCaixaDiaJaExiste(const QDate &dData, int iID_Empresa, int iID_Usuario)
{
    // A quiet yes or no that neither opens a cash nor shows the notice that SelecionaCaixaJaExiste
    // gives. DaysOnly is asked for since the cash is stored per day.
    return selectExists(
        DMClient2->sds_Exec_2Camadas,
        QStringLiteral(" select ID  from CAIXA  where DATA = :pa0 "
                       "  and ID_Empresa = :pa1  and ID_USUARIO = :pa2 "),
        {periodParams(Period::DaysOnly, dData, dData).first(), iID_Empresa, iID_Usuario},
        QStringLiteral("Relatório Caixa Dia Existe "));
}

// True means that the day is taken by a cash other than iID, the one being edited. With cash 12
// saved for the day, editing 12 gives false, while a new one with id 0 gives true and the warning.
bool BankingData::SelecionaCaixaJaExiste(const QDate &dData, int iID, int iID_Empresa,
                                         int iID_Usuario)
{
    ClientDataSet *ds = DMClient2->sds_Exec_2Camadas;
    const bool found = openSelection(
        ds,
        QStringLiteral(" select ID  from CAIXA  where DATA = :pa0 "
                       "  and ID_Empresa = :pa1  and ID_USUARIO = :pa2 "),
        {periodParams(Period::DaysOnly, dData, dData).first(), iID_Empresa, iID_Usuario},
        QStringLiteral("Relatório Caixa 1"));
    const bool outro = found && ds->fieldByName(QStringLiteral("ID"))->asInteger() != iID;
    // Closed before the warning, so the shared dataset is not left open while the user reads the
    // message.
    ds->close();
    if (outro) {
        UserFeedback::bringApplicationToFront();
        UserFeedback::warning(
            QStringLiteral("Atenção...\nO Caixa já foi aberto para este Dia. (%1)")
                .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"), dData)));
    }
    return outro;
}

// The "1=1" lets callers pass any number of conditions, each starting with "and", or none at all.
// An empty text would load the whole table. VincularAOCaixa compares against the statement built
// here, so a change in its wording, spaces included, has to be made there too.
bool BankingData::SelecionaCaixaMovimento(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsCaixa_Movimento,
                         QStringLiteral(" select *  from CAIXA_MOVIMENTO  where 1=1 ") + pSqlCompl
                             + pSqlOrdem,
                         {}, QStringLiteral("Relatório Caixa Movimento Dinamico"));
}

// DATA_HORA carries a time of day, so whole days are asked for: an upper bound at midnight would
// drop a movement of 18:40 on the last day. The amount condition leaves out rows without value,
// among them the placeholder movement, whose amounts are not filled in.
bool BankingData::SelecionaCaixaMovimentoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                 const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsCaixa_Movimento,
                         QStringLiteral(" select *  from CAIXA_MOVIMENTO "
                                        " where DATA_HORA Between :pa0 and :pa1 "
                                        " and (VALOR_CREDITO + VALOR_DEBITO) <> 0 ")
                             + pSqlCompl + pSqlOrdem,
                         periodParams(Period::WholeDays, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Caixa Movimento Data"));
}

bool BankingData::SelecionaCaixaPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlCompl)
{
    // The screen sees the query's order (newest day first), not an index of the dataset.
    return openSelection(cdsCaixa,
                         QStringLiteral(" select *  from CAIXA  where DATA Between :pa0 and :pa1 ")
                             + pSqlCompl + QStringLiteral(" order by DATA DESC, ID"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Caixa 1"), {.resetIndex = true});
}

// Takes in all the cash boxes from the day onward, with no end date, because a changed balance
// affects every one that follows. The id settles the order within a day.
bool BankingData::SelecionaCaixaPeriodo_APartir_De(const QDate &pDtInicio, const QString &pSqlCompl)
{
    // Oldest first: the following balances are recomputed in that order.
    return openSelection(cdsCaixa,
                         QStringLiteral(" select *  from CAIXA  where DATA >= :pa0 ") + pSqlCompl
                             + QStringLiteral(" order by DATA ASC, ID"),
                         {periodParams(Period::DaysOnly, pDtInicio, pDtInicio).first()},
                         QStringLiteral("Processar novos saldos de caixa"), {.resetIndex = true});
}

// Fills the dataset that ExcluirCupom_Caixa_Movimento walks through. True means that at least one
// link was found, so the deletes run only then.
bool BankingData::SelecionaCupomCaixaMovimento(const QString &sSqlTexto)
{
    return openSelection(cdsCupomFiscal_Caixa_Movimento,
                         QStringLiteral(" select *  from CUPOMFISCAL_CAIXA_MOVIMENTO  where 1=1 ")
                             + sSqlTexto,
                         {}, QStringLiteral("Seleciona Cupom Caixa Movimento"));
}

// The counterpart for service orders, read by ExcluirOS_Caixa_Movimento.
bool BankingData::SelecionaOSCaixaMovimento(const QString &sSqlTexto)
{
    return openSelection(cdsOrdemServico_Caixa_Movimento,
                         QStringLiteral(" select *  from ORDEMSERVICO_CAIXA_MOVIMENTO  where 1=1 ")
                             + sSqlTexto,
                         {}, QStringLiteral("Seleciona OS Caixa Movimento"));
}

namespace {

// Shared by the three sums below, which differ in their source table but report errors under one
// title.
const QString kTituloSomaCaixa = QStringLiteral("Soma Valor Caixa Movimento Data");

} // namespace

// Adds both columns, so the result is the amount moved without a direction: 80.00 in and 30.00 out
// give 110.00. The account plan is that of the movement itself; the two sums that follow use the
// plan of the link rows instead.
double BankingData::SomaCaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                         const QDate &pDtFim, int iID_Plano_Conta,
                                                         const QString &pSqlCompl)
{
    return selectValue(DMClient2->sds_Con_2Camadas,
                       QStringLiteral(" select Sum(VALOR_CREDITO + VALOR_DEBITO)as VALOR "
                                      " from CAIXA_MOVIMENTO "
                                      " where DATA_HORA Between :pa0 and :pa1 "
                                      " and ID_PLANO_CONTA = :pa2 "
                                      " and (VALOR_CREDITO + VALOR_DEBITO) <> 0 ")
                           + pSqlCompl,
                       periodParams(Period::WholeDays, pDtInicio, pDtFim) << iID_Plano_Conta,
                       QStringLiteral("VALOR"), kTituloSomaCaixa)
        .toDouble();
}

// Sums the amounts of the link rows, because they carry their own plan and value and one movement
// may be spread over several plans. The movement is joined in for its date. The join takes the
// company as well as the id, so rows of different companies with the same id do not meet.
double BankingData::SomaOS_CaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                            const QDate &pDtFim,
                                                            int iID_Plano_Conta,
                                                            const QString &pSqlCompl)
{
    return selectValue(DMClient2->sds_Con_2Camadas,
                       QStringLiteral(" select Sum(os.VALOR)as VALOR "
                                      " from ORDEMSERVICO_CAIXA_MOVIMENTO os "
                                      " inner join CAIXA_MOVIMENTO cm "
                                      " on (cm.ID = os.ID_CAIXA_MOVIMENTO"
                                      " and cm.ID_EMPRESA = os.ID_EMPRESA) "
                                      " where cm.DATA_HORA Between :pa0 and :pa1 "
                                      " and os.ID_PLANO_CONTA = :pa2  and os.VALOR <> 0 ")
                           + pSqlCompl,
                       periodParams(Period::WholeDays, pDtInicio, pDtFim) << iID_Plano_Conta,
                       QStringLiteral("VALOR"), kTituloSomaCaixa)
        .toDouble();
}

double BankingData::SomaCupom_CaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                               const QDate &pDtFim,
                                                               int iID_Plano_Conta,
                                                               const QString &pSqlCompl)
{
    return selectValue(DMClient2->sds_Con_2Camadas,
                       QStringLiteral(" select Sum(cf.VALOR)as VALOR "
                                      " from CUPOMFISCAL_CAIXA_MOVIMENTO cf "
                                      " inner join CAIXA_MOVIMENTO cm "
                                      " on (cm.ID = cf.ID_CAIXA_MOVIMENTO"
                                      " and cm.ID_EMPRESA = cf.ID_EMPRESA) "
                                      " where cm.DATA_HORA Between :pa0 and :pa1 "
                                      " and cf.ID_PLANO_CONTA = :pa2  and cf.VALOR <> 0 ")
                           + pSqlCompl,
                       periodParams(Period::WholeDays, pDtInicio, pDtFim) << iID_Plano_Conta,
                       QStringLiteral("VALOR"), kTituloSomaCaixa)
        .toDouble();
}

// --- cash extra values and the open cash boxes -------------------------------------------------

bool BankingData::SelecionaCaixaValoresAdic_Caixa(int pID_Caixa, int pID_Empresa)
{
    // Controls bound to the dataset are asked to stay still during the load. The conditions are
    // appended to a shared select, so they rely on its alias cva and on it already having a WHERE.
    Selection how;
    how.disableControls = true;
    return openSelection(cdsCaixa_Valores_Adic,
                         QString::fromLatin1(BankingSelects::CaixaValoresAdic) +
                             QStringLiteral(" and cva.id_empresa = :pa0 and cva.id_caixa = :pa1 "),
                         {pID_Empresa, pID_Caixa},
                         QStringLiteral("Seleciona Caixa Valores Adicionais (Caixa)"), how);
}

// The result lands in the session's helper dataset, which ValorVendaTipoPagto uses too. It has to
// be read or copied before that sum is asked for, or it is replaced. The company is put ahead of
// the two dates because the statement numbers it first.
bool BankingData::SelecionaCaixaValoresAdic_Periodo(int pID_Empresa, const QDate &pDtInicial,
                                                    const QDate &pDtFinal)
{
    // The extra values counted in the period's cash boxes against the sales of those boxes.
    return openSelection(
        clientSession().cdsAuxiliar__,
        QStringLiteral(
            " SELECT cva.id_empresa, cva.id_tipopagto, sum(cva.valor) as valor, "
            "        tp.descricao as tipo_pagamento, sum(cf.totalliquido) as valor_venda, "
            "        sum(cva.valor - cf.totalliquido ) as diferenca "
            " FROM caixa_valores_adic CVA, tipopagamento tp, caixa c, caixa_movimento cm, "
            "      cupomfiscal_caixa_movimento ccm, cupomfiscal cf, cupompagamento cp "
            " where cva.id_tipopagto = tp.id and cva.id_empresa = :pa0 and "
            "       cva.id_empresa = c.id_empresa and cva.id_caixa = c.id and "
            "       c.data between :pa1 and :pa2 and c.id = cm.id_caixa and "
            "       c.id_empresa = cm.id_empresa and cm.id = ccm.id_caixa_movimento and "
            "       cm.id_empresa = ccm.id_empresa and ccm.id_cupom = cf.idcupom and "
            "       ccm.id_empresa = cf.id_empresa and cf.idcupom = cp.idcupom and "
            "       cf.id_empresa = cp.id_empresa and tp.id = cp.id_tipopagamento "
            " group by cva.id_empresa, cva.id_tipopagto, tp.descricao "),
        QVariantList{pID_Empresa} + periodParams(Period::AsGiven, pDtInicial, pDtFinal),
        QStringLiteral("Seleciona Caixa Valores Adicionais (Data)"));
}

// The company argument is not applied: the day is the one condition added here to the shared
// select, which has to provide the alias c.
bool BankingData::SelecionaRateioCaixa(const QDate &pData, int /*pID_Empresa*/)
{
    return openSelection(cdsRateioCaixa,
                         QString::fromLatin1(BankingSelects::RateioCaixa) + QStringLiteral(" and c.data = :pa0 "),
                         {pData}, QStringLiteral("Seleciona Caixas abertos"));
}

// Depends on cdsCaixa and cdsCaixa_Valores_Adic both being open on the rows in question, since
// company, user, day and payment type are taken from them. The sales are matched on DT_CAIXA, the
// cash day, and not on the moment of the sale.
double BankingData::ValorVendaTipoPagto()
{
    // The cash box and the extra value are their current rows (inside a calculation, the row
    // being calculated). Only sales (operation "C") that were not cancelled count.
    const QVariantList params = {
        cdsCaixa->fieldByName(QStringLiteral("ID_EMPRESA"))->value(),
        cdsCaixa->fieldByName(QStringLiteral("ID_USUARIO"))->value(),
        cdsCaixa->fieldByName(QStringLiteral("DATA"))->value(),
        cdsCaixa_Valores_Adic->fieldByName(QStringLiteral("ID_TIPOPAGTO"))->value(),
    };
    // "Sum" is followed directly by the expression from valorSemTroco, and "as Valor" follows that
    // without a space, so the expression has to bring its own parentheses. The payment type is
    // fixed by :pa3, so the grouping leaves at most one row and the single value read is the full
    // sum.
    return selectValue(clientSession().cdsAuxiliar__,
                       QStringLiteral(" Select Sum")
                           + SalePayments::valorSemTroco(QStringLiteral("CPG"), QStringLiteral("CUP"))
                           + QStringLiteral(
                           "as Valor  From CUPOMFISCAL CUP "
                           " Inner Join CUPOMPAGAMENTO CPG "
                           "  on(CUP.IDCUPOM = CPG.IDCUPOM and CUP.ID_EMPRESA = CPG.ID_EMPRESA) "
                           " Inner Join TIPOPAGAMENTO TP   on(CPG.ID_TIPOPAGAMENTO = TP.ID) "
                           " Where CUP.TIPO_OPERACAO = 'C' "
                           " and CUP.ID_Empresa = :pa0 and CUP.ID_Usuario = :pa1 "
                           " and CUP.DT_CAIXA = :pa2 and CUP.PDV_CANCELADO = 'N' "
                           " and TP.ID = :pa3 "
                           " Group By CPG.ID_TIPOPAGAMENTO,TP.DESCRICAO ,TP.SOMAR_CAIXA "
                           " Order BY TP.DESCRICAO "),
                       params, QStringLiteral("VALOR"),
                       QStringLiteral("Seleciona Valor Total Venda"))
        .toDouble();
}
