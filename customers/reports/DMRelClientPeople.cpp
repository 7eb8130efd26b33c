// The people-centred report queries: customers' birthdays and mailing lists, the address
// label the sale screen prints, and the SMS messages sent to customers and suppliers.
#include "customers/reports/DMRelClient.h"

#include "core/Utilities.h"
#include "data/CalcFields.h"
#include "data/ClientSession.h"

namespace {

using namespace DeclShorthands;

// Composes the SQL of each people report from shared fragments and opens it in a dataset that
// declarePeople has set up beforehand. The birthday and mailing queries share one column list and
// one dataset, cdsAniversarioCliente, so each of them replaces the rows the previous one left
// there. Both birthday datasets get the age through a calculation hook. The SMS queries share the
// fragments that put codes into words, which expect the message table under the alias s, as the
// birthday filter expects the people table under c. Callers' conditions are joined in as text,
// while dates, months, days and the label's keys go in as parameters.
const char *const kAniversario =
    "DIA integer; MES integer; ID integer; NOME string(80); ENDERECO string(60); "
    "ENDERECONUM string(10); COMPLEMENTO string(60); BAIRRO string(60); "
    "NOMEACENTUADO string(60); UF char(2); DTNASCIMENTO date; DTNASCCONJUGE date; "
    "CONJUGE string(80); FONE1 string(18); FONE2 string(18); CELULAR1 string(18); "
    "CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100); CEP string(10); "
    "xIdade integer calc";
// Shorter than the list above: the spouse's columns and the second phone, mobile and e-mail are
// left out, because the query over a chosen table does not select them. Keep it in step with the
// select in SelecionaAniversariantesDinamico.
const char *const kAniversarioDinamico =
    "DIA integer; MES integer; ID integer; NOME string(80); ENDERECO string(60); "
    "ENDERECONUM string(10); COMPLEMENTO string(60); BAIRRO string(60); "
    "NOMEACENTUADO string(60); UF char(2); DTNASCIMENTO date; FONE1 string(18); "
    "CELULAR1 string(18); EMAIL1 string(100); CEP string(10); xIdade integer calc";

// clang-format off
const DataSetDecl kPeopleReports[] = {
    {"cdsAniversarioCliente", "", "dspAniversarioCliente", "sdsAniversarioCliente", kText, kAll,
     kAniversario},
    {"cdsAniversarioDinamico", "", "dspAniversarioDinamico", "sdsAniversarioDinamico", kText,
     kAll, kAniversarioDinamico},
    {"cdsRelEtiquetaNFCupom", "", "dspRelEtiquetaNFCupom", "sdsRelEtiquetaNFCupom", kText, kAll},
    {"cdsRelSmsClientes", "", "dspRelSmsClientes", "sdsRelSmsClientes", kText, kAll},
    {"cdsRelSmsFornec", "", "dspRelSmsFornec", "sdsRelSmsFornec", kText, kAll},
    {"cdsRelSmsClientesResumo", "", "dspRelSmsClientesResumo", "sdsRelSmsClientesResumo", kText,
     kAll},
    {"cdsRelSmsFornecResumo", "", "dspRelSmsFornecResumo", "sdsRelSmsFornecResumo", kText, kAll},
};
// clang-format on

const QString kColunasCliente = QStringLiteral(
    " Extract(day from c.dtnascimento)As Dia, Extract(month from c.dtnascimento)As Mes, C.ID, "
    " C.NOME, C.endereco, C.endereconum, C.complemento, C.bairro, M.nomeacentuado, C.uf, "
    " C.dtnascimento, C.dtnascconjuge, C.conjuge, C.fone1, C.fone2, C.celular1, C.celular2, "
    " C.email1, C.email2, C.CEP ");

// Both day limits are included: 5, 10, 15 takes those born from 10 to 15 May of whatever year. The
// days belong to a single month, so a span from 28 January to 3 February needs two calls. A person
// without a birth date fails the comparisons and is left out. The parameters are numbered from
// :pa0, so the caller passes month, first day and last day in that order.
const QString kMesDias = QStringLiteral(" and Extract(month from c.dtnascimento) = :pa0 "
                                        " and Extract(day from c.dtnascimento) >= :pa1 "
                                        " and Extract(day from c.dtnascimento) <= :pa2 ");

// The provider's answer code in words; the suppliers' summary calls any other code "Erro".
QString retorno(const QString &outros)
{
    // A null code matches no "when" and so takes the "else" text as well. The given text lands
    // inside a quoted SQL literal, so it must not contain a single quote; the callers here pass
    // fixed words. The fragment ends without a comma and can stand last in a select list.
    return QStringLiteral(" cast(case s.retorno when 'OK' then 'OK - Mensagem aceita para transmissão' "
                          " when 'NOK' then 'NOK - Mensagem não aceita para transmissão' "
                          " when 'Erro' then 'Erro' when 'NA' then 'Sistema não disponível' "
                          " else '%1' end as varchar(60)) as RETORNO ")
        .arg(outros);
}

// Anything but 'S' or 'N', null included, reads 'ERRO'. There is no comma at either end; the
// queries using it supply their own.
const QString kAgendado = QStringLiteral(
    " cast(case s.agendado when 'S' then 'SIM' when 'N' then 'NÃO' else 'ERRO' end "
    " as varchar(5)) as AGENDADO ");

void calcularIdade(ClientDataSet &ds)
{
    // An empty birth date is the calendar's day zero, as the age routine takes it.
    const CalcRow r(ds);
    // The age is reckoned against the machine's current date, not the month asked for, so the same
    // report opened on a later day can show a different age.
    r.set("xIdade", CalculaIdade(QDate::currentDate(), r.date("DTNASCIMENTO")));
}

} // namespace

// The member pointers are null until this has run, and the query methods below pass them on as
// they are. Only the two birthday entries carry a field list; the label and SMS datasets have
// none, so a column renamed in their queries is renamed for the report too.
void TDMRelClient::declarePeople()
{
    for (const DataSetDecl &d : kPeopleReports)
        declare(d);
    cdsAniversarioCliente = dataSet(QStringLiteral("cdsAniversarioCliente"));
    cdsAniversarioDinamico = dataSet(QStringLiteral("cdsAniversarioDinamico"));
    cdsRelEtiquetaNFCupom = dataSet(QStringLiteral("cdsRelEtiquetaNFCupom"));
    cdsRelSmsClientes = dataSet(QStringLiteral("cdsRelSmsClientes"));
    cdsRelSmsFornec = dataSet(QStringLiteral("cdsRelSmsFornec"));
    cdsRelSmsClientesResumo = dataSet(QStringLiteral("cdsRelSmsClientesResumo"));
    cdsRelSmsFornecResumo = dataSet(QStringLiteral("cdsRelSmsFornecResumo"));
    // The mailing list queries open this same dataset, so their rows get an age as well. They have
    // to keep selecting dtnascimento for it.
    cdsAniversarioCliente->onCalcFields = calcularIdade;
    cdsAniversarioDinamico->onCalcFields = calcularIdade;
}

// A customer copied into several companies comes back once per copy unless pSqlComp names the
// company. The join with the municipality is inner, so a customer without one is not listed.
bool TDMRelClient::SelecionaClientesAniversariantes(int pMes, int pDiaInicio, int pDiaFim,
                                                    const QString &pSqlComp)
{
    // pSqlComp comes last in the text, so it may also end with an Order By; without one the order
    // of the rows is up to the database.
    return openSelection(cdsAniversarioCliente,
                         QStringLiteral(" Select ") + kColunasCliente
                             + QStringLiteral(" from CLIENTE C, MUNICIPIO M "
                                              "  Where C.id_municipio = M.id ")
                             + kMesDias + pSqlComp,
                         {pMes, pDiaInicio, pDiaFim},
                         QStringLiteral("Relatório Aniversáriantes Clientes"));
}

bool TDMRelClient::SelecionaAniversariantesDinamico(int pMes, int pDiaInicio, int pDiaFim,
                                                    const QString &sTabela,
                                                    const QString &pSqlComp)
{
    const QString titulo = QStringLiteral("Relatório Aniversáriantes ") + sTabela;
    // The table name goes into the text: only the people tables that have the columns read
    // here are taken, anything else never reaches the SQL.
    static const QStringList tabelas = {QStringLiteral("CLIENTE"), QStringLiteral("VENDEDOR"),
                                        QStringLiteral("PRE_CLIENTE"), QStringLiteral("LT_SOCIO")};
    // The trimmed, upper-case form is both what is compared and what goes into the SQL: " cliente
    // " is accepted and queried as CLIENTE. The name as the caller wrote it is used only in the
    // title and the error message.
    const QString tabela = sTabela.trimmed().toUpper();
    if (!tabelas.contains(tabela)) {
        // Closing first matters: otherwise rows of an earlier call would stay open and could be
        // printed as the answer to the refused one.
        cdsAniversarioDinamico->close();
        reportSqlError(titulo, QStringLiteral("Tabela inválida: %1").arg(sTabela));
        return false;
    }
    // Whatever the table, it gets the alias C, which lets the column list and the month and day
    // filter serve all four unchanged.
    return openSelection(cdsAniversarioDinamico,
                         QStringLiteral(
                             " Select Extract(day from c.dtnascimento)As Dia, "
                             " Extract(month from c.dtnascimento)As Mes, C.ID, C.NOME, C.endereco, "
                             " C.endereconum, C.complemento, C.bairro, M.nomeacentuado, C.uf, "
                             " C.dtnascimento, C.fone1, C.celular1, C.email1, C.CEP from ")
                             + tabela
                             + QStringLiteral(" C, MUNICIPIO M   Where C.id_municipio = M.id ")
                             + kMesDias + pSqlComp,
                         {pMes, pDiaInicio, pDiaFim}, titulo);
}

bool TDMRelClient::SelecionaClientes_MalaDireta(const QString &pSqlComp)
{
    // No parameters are bound here, so an empty pSqlComp lists all customers that have a
    // municipality, those without a birth date included; their Dia and Mes are null.
    return openSelection(cdsAniversarioCliente,
                         QStringLiteral(" Select ") + kColunasCliente
                             + QStringLiteral(" from CLIENTE C, MUNICIPIO M "
                                              "  Where C.id_municipio = M.id ")
                             + pSqlComp,
                         {}, QStringLiteral("Relatório Mala Direta Clientes"));
}

bool TDMRelClient::SelecionaClientes_MalaDireta_VendasLotes(const QString &pSqlComp)
{
    // A customer with three lots comes back three times, so a mailing printed straight from the
    // rows repeats that customer. No column of the two LT_ tables is selected: they restrict the
    // list to buyers and let pSqlComp filter on E or L, for instance by development.
    return openSelection(cdsAniversarioCliente,
                         QStringLiteral(" Select ") + kColunasCliente
                             + QStringLiteral(" from CLIENTE C, MUNICIPIO M, "
                                              "  LT_EMPREENDIMENTO E, LT_LOTE L "
                                              " Where C.id_municipio = M.id "
                                              " And E.id = L.id_empreendimento "
                                              " And E.id_empresa = L.id_empresa "
                                              "  And L.id_cliente = C.id  ")
                             + pSqlComp,
                         {}, QStringLiteral("Relatório Mala Direta Clientes Vendas Lotes"));
}

bool TDMRelClient::SelecionaClienteEtiqueta(int nIdCliente)
{
    // The label depends on a setting in the session's configuration dataset, which is loaded for
    // the current company only when it is not open yet; an open one is used as it stands.
    ClientDataSet *config = clientSession().cdsConfiguracoesGerais;
    if (!config->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    // The dataset is tested again because the load may have left it closed or without rows. In
    // those cases, or when the field is not there, the pointer is null and the label falls back to
    // the column nome.
    const Field *razao = config->active() && !config->isEmpty()
                             ? config->findField(QStringLiteral("CONTA_RECEBER_VER_RAZAO"))
                             : nullptr;
    // Only "S", with surrounding blanks ignored, selects razao. The column name is spliced into
    // the SQL because a parameter can't stand for a column, and it can be only one of these two
    // literals.
    const QString coluna = razao && razao->asString().trimmed() == QLatin1String("S")
                               ? QStringLiteral("razao")
                               : QStringLiteral("nome");
    // The aliases are easy to mix up: the customer is nome_cliente, while nome holds the
    // municipality and state, as in "Santos/SP". Street "Rua A" and number "10" give "Rua A,10".
    // In standard SQL a null operand makes the whole concatenation null, so a customer without
    // fone1 gets a null fone rather than a bare "Tel: ". Customer keys repeat between companies,
    // hence the filter on both keys.
    return openSelection(
        cdsRelEtiquetaNFCupom,
        QStringLiteral(" select c.%1 as nome_cliente, (c.endereco ||','||c.endereconum) as endereco, "
                       " c.bairro, c.cep,  (m.nome||'/'||m.uf) as nome, ('Tel: ' ||c.fone1) as fone "
                       " from cliente c, municipio m "
                       " where c.id_municipio = m.id and c.id_empresa = :pa0 and c.id = :pa1 ")
            .arg(coluna),
        {clientSession().idEmpresa_DM, nIdCliente}, QStringLiteral("Etiqueta Cliente NFCupom"));
}

// The person's id is named apart: two columns called ID would leave one field.
bool TDMRelClient::SelecionaRelSmsClientes(const QDate &pDtInicio, const QDate &pDtFim,
                                           const QString &pSqlComp)
{
    // Customers are matched by company and key, since copies in other companies share the key and
    // would otherwise multiply the messages. "Order By 4" means the fourth selected column,
    // dataenvio; a column inserted before it would silently change the order.
    return openSelection(
        cdsRelSmsClientes,
        QStringLiteral(" select s.id, c.id as ID_PESSOA, c.nome, s.dataenvio, s.horaenvio, s.mensagem, ")
            + kAgendado
            + QStringLiteral(", s.dataagendada, s.horaagendada, s.lote, s.seunumero, ")
            + retorno(QStringLiteral("Outros retornos"))
            + QStringLiteral(" from cliente c, sms_clientes s "
                             " where c.id_empresa = s.id_empresa and c.id = s.id_cliente "
                             " and s.dataenvio Between :pa0 and :pa1 ")
            + pSqlComp + QStringLiteral(" Order By 4 "),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim), QStringLiteral("Relatório Sms Clientes"));
}

// Same layout as the customers' list, except that the name column is nomefantasia and the supplier
// is matched by key alone. Here too the fourth column, the sending date, sets the order, so the
// first four columns must keep their places.
bool TDMRelClient::SelecionaRelSmsFornecedor(const QDate &pDtInicio, const QDate &pDtFim,
                                             const QString &pSqlComp)
{
    return openSelection(
        cdsRelSmsFornec,
        QStringLiteral(" select s.id, f.id as ID_PESSOA, f.nomefantasia, s.dataenvio, s.horaenvio, s.mensagem, ")
            + kAgendado
            + QStringLiteral(", s.dataagendada, s.horaagendada, s.lote, s.seunumero, ")
            + retorno(QStringLiteral("Outros retornos"))
            + QStringLiteral(" from fornecedor f, SMS_FORNECEDORES s "
                             " where f.id = s.id_fornecedor "
                             " and s.dataenvio Between :pa0 and :pa1 ")
            + pSqlComp + QStringLiteral(" Order By 4 "),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Sms Fornecedores"));
}

// Only the message table is read, so pSqlComp may use the alias s but not c, unlike the detailed
// list. Grouping is by the raw code, not its text: two unknown codes on one day give two rows that
// both read "Outros retornos". Rows are ordered by code, and the days within a code have no fixed
// order.
bool TDMRelClient::SelecionaRelSmsClientesResumo(const QDate &pDtInicio, const QDate &pDtFim,
                                                 const QString &pSqlComp)
{
    // The text breaks off right after :pa1, so pSqlComp must begin with a blank; without it the
    // first word would run into the parameter's name. It also has to be a plain condition, as the
    // group by follows it.
    return openSelection(cdsRelSmsClientesResumo,
                         QStringLiteral(" select s.dataenvio, count(s.id), ")
                             + retorno(QStringLiteral("Outros retornos"))
                             + QStringLiteral(" from sms_clientes s "
                                              " where s.dataenvio Between :pa0 and :pa1")
                             + pSqlComp
                             + QStringLiteral(" group by  s.dataenvio, s.retorno  Order By s.retorno "),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Sms Clientes resumo"));
}

// With "Erro" as the fallback, unknown codes read the same as the real 'Erro' yet stay separate
// rows: three messages with 'Erro' and two with an unknown code on one day give two rows reading
// "Erro", counting 3 and 2. As in the customers' summary, conditions can use only the alias s.
bool TDMRelClient::SelecionaRelSmsfornecedorResumo(const QDate &pDtInicio, const QDate &pDtFim,
                                                   const QString &pSqlComp)
{
    // The count has no alias, so its field name is whatever the database gives it; a report that
    // reads it depends on that name.
    return openSelection(cdsRelSmsFornecResumo,
                         QStringLiteral(" select s.dataenvio, count(s.id), ")
                             + retorno(QStringLiteral("Erro"))
                             + QStringLiteral(" from sms_fornecedores s "
                                              " where s.dataenvio Between :pa0 and :pa1")
                             + pSqlComp
                             + QStringLiteral(" group by  s.dataenvio, s.retorno  Order By s.retorno "),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Sms Clientes resumo"));
}
