/*
 * Reads a company's issuer data and NF-e settings from the database into the one shared
 * configuration object. Start-up reaches it through a hook installed here;
 * Configura_Emissor_Empresa then loads the issuer first and the settings second. Each load opens
 * its own connection, turns a database error into an Error whose text names the failed step, and
 * changes fields only once it has a row. The two loads are independent, so one can find its row
 * while the other leaves its fields as they were.
 */
#include "fiscal/invoicing/Configuracao_NFe_NFCe.h"

#include "core/StartupHooks.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"

#include <QSqlRecord>

namespace {

// Start-up fills the issuer of the selected company once the company list is open.
const bool registeredIssuerHook = [] {
    // Installing the hook stores a function and nothing more; the configuration object is created
    // and the database read when start-up calls it.
    StartupHooks::configureIssuer = [](int idEmpresa) {
        TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(idEmpresa);
    };
    return true;
}();

// Takes out every occurrence of each listed character and leaves the rest, spaces included:
// "12.345-678" with ".-" becomes "12345678". The text is taken by value, so the caller's string
// stays as it was.
QString withoutCharacters(QString text, const char *characters)
{
    for (const char *c = characters; *c; ++c)
        text.remove(QLatin1Char(*c));
    return text;
}

} // namespace

TConfiguracao_NFe_NFCe *TConfiguracao_NFe_NFCe::GetInstance()
{
    // Built at the first call and kept until the program ends, so the pointer may be held.
    static TConfiguracao_NFe_NFCe instance;
    return &instance;
}

bool TConfiguracao_NFe_NFCe::Configura_Emissor_Empresa(int iID_Empresa)
{
    // If this load throws, the settings below are not read and keep the values of the earlier
    // load.
    CarregarDadosEmitente(iID_Empresa);
    CarregarConfiguracaoNFe(iID_Empresa);
    return true;
}

void TConfiguracao_NFe_NFCe::CarregarConfiguracaoNFe(int iID_Empresa)
{
    const QString prefix = QStringLiteral("Erro Configuração NFe ");
    SqlConnection connection(QStringLiteral("KORVA"));
    connection.setDefaults(TDMServer::firebirdDefaults());
    // Declared outside the try block because the row is read after it; only opening and querying
    // have their errors reworded.
    QSqlQuery q;
    try {
        connection.open();
        // The three columns are read by position below, so their order here must match text(0),
        // text(1) and text(2).
        q = connection.query(QStringLiteral("SELECT USAR_NFCE, USAR_NFE_DIRETO, INFO_COMPL_PADRAO "
                                            " FROM NFE_CONFIGURACAO  WHERE ID_Empresa = :pa0"),
                             {iID_Empresa});
    } catch (const DatabaseError &e) {
        throw Error(prefix + QStringLiteral("\"ExecuteQuery\".\nError: ") + e.message());
    }
    if (!q.next())
        return;
    const QSqlRecord record = q.record();
    auto text = [&](int i) { return SqlConnection::unpadded(record.field(i), q.value(i)).toString(); };
    Emit_Usar_NFCe = text(0);
    Emit_Usar_NFe_Direto = text(1);
    Emit_Info_Compl_Padrao = text(2);
}

void TConfiguracao_NFe_NFCe::CarregarDadosEmitente(int iID_Empresa)
{
    const QString prefix = QStringLiteral("Erro Dados Emissor ");
    SqlConnection connection(QStringLiteral("KORVA"));
    connection.setDefaults(TDMServer::firebirdDefaults());
    try {
        // Opening has a try block of its own, so the message tells a failed connection from a
        // failed query.
        connection.open();
    } catch (const DatabaseError &e) {
        throw Error(prefix + QStringLiteral("\"GetConnectionFactory.GetConnection\".\nError: ")
                    + e.message());
    }
    QSqlQuery q;
    try {
        // The three tables are joined by equality in the where clause, so all of them must have a
        // matching row. The aliases cidade and codigo_municipal are the names the reading code
        // asks for.
        q = connection.query(
            QStringLiteral(
                " SELECT e.id,e.nomefantasia,e.razaosocial,e.endereco,e.endereconum,e.complemento "
                " ,e.bairro,e.cep,e.uf,e.fone1,e.email1,e.cnpj "
                " ,e.inscricao_estadual,e.inscricao_estadual_st,e.inscricao_municipal "
                " ,e.tipo_regime,e.suframa,e.crt  ,e.aliquota_pis,e.aliquota_cofins "
                " ,e.codigo_pais,e.nome_pais,e.cnae ,(m.nome)as cidade,"
                " (m.cd_previdencia)as codigo_municipal  ,e.aliquota_ICMS, e.VINCO_IDKEYEMPRESA "
                " ,cf.usar_descricao_longa_cupom ,cf.usar_descricao_longa_nf "
                " FROM EMPRESA e, MUNICIPIO m, configuracoes_gerais cf "
                " WHERE e.id_municipio = m.id and e.id = cf.id_empresa  and e.ID = ")
            + QString::number(iID_Empresa));
    } catch (const DatabaseError &e) {
        throw Error(prefix + QStringLiteral("\"ExecuteQuery\".\nError: ") + e.message());
    }
    if (!q.next())
        return;
    const QSqlRecord record = q.record();
    // Looks the column up by name, without regard to case, so the order of the select list may
    // change freely but a renamed column must be renamed here as well.
    auto text = [&](const char *column) {
        const int i = record.indexOf(QString::fromLatin1(column));
        return SqlConnection::unpadded(record.field(i), q.value(i)).toString();
    };
    // A null column converts to 0 here and in integer, so a missing rate cannot be told from a
    // rate of zero.
    auto number = [&](const char *column) { return q.value(QString::fromLatin1(column)).toDouble(); };
    auto integer = [&](const char *column) { return q.value(QString::fromLatin1(column)).toInt(); };
    // Fields are replaced from here on, after the query has succeeded and given a row; a failure
    // before this point leaves the previous issuer whole.
    Emit_Fantsia = text("nomefantasia");
    Emit_Razao = text("razaosocial");
    Emit_Logradouro = text("endereco");
    Emit_Logra_numero = text("endereconum");
    Emit_Logra_Complemento = text("complemento");
    Emit_Bairro = text("bairro");
    Emit_CEP = withoutCharacters(text("cep"), ".-");
    Emit_UF = text("uf");
    Emit_Telefone = withoutCharacters(text("fone1"), "().-");
    Emit_Email = text("email1");
    Emit_CNPJ = withoutCharacters(text("cnpj"), "./-");
    Emit_IE = text("inscricao_estadual");
    Emit_IE_ST = text("inscricao_estadual_st");
    Emit_IM = text("inscricao_municipal");
    Emit_TipoRegime = text("tipo_regime");
    Emit_SUFRAMA = text("suframa");
    Emit_CRT = text("crt");
    Emit_PIS = number("aliquota_pis");
    Emit_COFINS = number("aliquota_cofins");
    Emit_CodigoPais = integer("codigo_pais");
    Emit_Pais = text("nome_pais");
    Emit_CNAE = text("cnae");
    Emit_Cidade = text("cidade");
    Emit_CodigoCidade = integer("codigo_municipal");
    Emit_ICMS = number("aliquota_ICMS");
    IDKeyEmpresa = text("VINCO_IDKEYEMPRESA");
    UsarDescr_Longa_Cupom = text("usar_descricao_longa_cupom");
    UsarDescr_Longa_NF = text("usar_descricao_longa_nf");
}
