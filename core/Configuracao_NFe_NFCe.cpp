/*
 * Loads the fiscal issuer's settings from the database into one in-memory record that the getters
 * read. A Carga describes each load: a SELECT that ends where the id goes, a table tying column
 * names to record fields, the error texts and an optional final step. carregar runs that
 * description on a private copy of the record made by alterar, which publishes the copy if a row
 * came back. Configura_Emissor_Empresa runs the loads in order: issuer, NF-e settings, then SAT.
 * m_carga keeps writers apart, while m_leitura guards just the pointer that readers copy.
 */
#include "core/Configuracao_NFe_NFCe.h"

#include "data/DMServer.h"
#include "data/StartupHooks.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/Routines.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/ProgramFolder.h"

#include <QSqlRecord>
#include <functional>
#include <vector>

namespace {

using Registro = TConfiguracao_NFe_NFCe::Registro;

// Start-up fills the issuer of the selected company once the company list is open.
const bool registeredIssuerHook = [] {
    // The assignment runs while this file's globals are initialised; the bool exists only to give
    // that code a place to run.
    StartupHooks::configureIssuer = [](int idEmpresa) {
        TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(idEmpresa);
    };
    return true;
}();

// Takes the text by value, so the caller's string is untouched, and removes every occurrence of
// each listed character. Anything not listed stays, spaces included: "(11) 2222-3333" with "().-"
// gives "11 22223333".
QString withoutCharacters(QString text, const char *characters)
{
    for (const char *c = characters; *c; ++c)
        text.remove(QLatin1Char(*c));
    return text;
}

// One column of a loader's row and where its value goes.
struct Coluna
{
    // Looked up in the query's result by name, so it must equal a selected column or its alias;
    // QSqlRecord compares names without regard to case.
    const char *nome;
    // Converts the value and stores it in the record; the numeric converters throw on text they
    // cannot read, which ends the load's copying at this column.
    std::function<void(Registro &, const QVariant &)> copiar;
};

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// NULL counts as 0, but text that is not a whole number throws, and that includes empty text.
// Columns where blank text is normal go through inteiroDeTexto instead.
int inteiro(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
    return n;
}

double real(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(v.toString()));
    return n;
}

// A whole number held as text. A choice never made (a new company's settings) is empty and
// reads as the default, 0; any other text that is not a number fails.
int inteiroDeTexto(const QVariant &v)
{
    // Trimming first makes a value of blanks only count as empty, and NULL arrives here as empty
    // text too, so all three give 0.
    const QString t = texto(v).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
    return n;
}

template <typename T>
Coluna textoEm(const char *nome, T Registro::*campo)
{
    // The lambda keeps a member pointer, not the address of a field, so one table entry can fill
    // whichever Registro it is given.
    return {nome, [campo](Registro &r, const QVariant &v) { r.*campo = texto(v); }};
}
Coluna inteiroEm(const char *nome, int Registro::*campo)
{
    return {nome, [campo](Registro &r, const QVariant &v) { r.*campo = inteiro(v); }};
}
Coluna realEm(const char *nome, double Registro::*campo)
{
    return {nome, [campo](Registro &r, const QVariant &v) { r.*campo = real(v); }};
}
Coluna inteiroDeTextoEm(const char *nome, int Registro::*campo)
{
    return {nome, [campo](Registro &r, const QVariant &v) { r.*campo = inteiroDeTexto(v); }};
}

const std::vector<Coluna> &colunasEmitente()
{
    // Built once, on the first call, and shared by later loads. The order matters when a value is
    // unreadable: if aliquota_pis fails, the fields from nomefantasia to crt hold the new
    // company's values while aliquota_pis and the entries after it keep the previous ones.
    // "cidade" and "codigo_municipal" are aliases given in the SELECT, so renaming one there means
    // renaming it here.
    static const std::vector<Coluna> colunas = {
        textoEm("nomefantasia", &Registro::Emit_Fantsia),
        textoEm("razaosocial", &Registro::Emit_Razao),
        textoEm("endereco", &Registro::Emit_Logradouro),
        textoEm("endereconum", &Registro::Emit_Logra_numero),
        textoEm("complemento", &Registro::Emit_Logra_Complemento),
        textoEm("bairro", &Registro::Emit_Bairro),
        textoEm("cep", &Registro::Emit_CEP),
        textoEm("uf", &Registro::Emit_UF),
        textoEm("fone1", &Registro::Emit_Telefone),
        textoEm("email1", &Registro::Emit_Email),
        textoEm("cnpj", &Registro::Emit_CNPJ),
        textoEm("inscricao_estadual", &Registro::Emit_IE),
        textoEm("inscricao_estadual_st", &Registro::Emit_IE_ST),
        textoEm("inscricao_municipal", &Registro::Emit_IM),
        textoEm("tipo_regime", &Registro::Emit_TipoRegime),
        textoEm("suframa", &Registro::Emit_SUFRAMA),
        textoEm("crt", &Registro::Emit_CRT),
        realEm("aliquota_pis", &Registro::Emit_PIS),
        realEm("aliquota_cofins", &Registro::Emit_COFINS),
        inteiroEm("codigo_pais", &Registro::Emit_CodigoPais),
        textoEm("nome_pais", &Registro::Emit_Pais),
        textoEm("cnae", &Registro::Emit_CNAE),
        textoEm("cidade", &Registro::Emit_Cidade),
        inteiroEm("codigo_municipal", &Registro::Emit_CodigoCidade),
        realEm("aliquota_ICMS", &Registro::Emit_ICMS),
        textoEm("VINCO_IDKEYEMPRESA", &Registro::IDKeyEmpresa),
        textoEm("usar_descricao_longa_cupom", &Registro::UsarDescr_Longa_Cupom),
        textoEm("usar_descricao_longa_nf", &Registro::UsarDescr_Longa_NF),
    };
    return colunas;
}

// PROCESSO_EMISSAO is selected but not read: each emission sets the purpose itself.
const std::vector<Coluna> &colunasNFe()
{
    // An entry added here also needs its column in the SELECT of CarregarConfiguracaoNFe,
    // otherwise the lookup fails and the entries after it are not copied. The five library
    // settings at the end are stored as text, hence the converter that accepts a blank.
    static const std::vector<Coluna> colunas = {
        textoEm("CERTIFICADO_DIGITAL_SERIE", &Registro::Certificado_Digital_Serie),
        textoEm("CERTIFICADO_DIGITAL_CAMINHO", &Registro::Certificado_Digital_Caminho),
        textoEm("CERTIFICADO_DIGITAL_SENHA", &Registro::Certificado_Digital_Senha),
        inteiroEm("TIPO_EMISSAO", &Registro::Tipo_Emissao),
        inteiroEm("FORMATO_IMPRESSAO_DANFE", &Registro::Formato_Impressao_Danfe),
        textoEm("VERSAO_PROCESSO_EMISSAO", &Registro::Versao_Processo_Emissao),
        textoEm("CAMINHO_LOGOMARCA", &Registro::Caminho_Logomarca),
        textoEm("SALVAR_XML", &Registro::Salvar_XML),
        textoEm("CAMINHO_SALVAR_XML", &Registro::Caminho_Salvar_XML),
        textoEm("CAMINHO_SCHEMAS", &Registro::Caminho_SCHEMAS),
        textoEm("CAMINHO_ARQUIVO_DANFE", &Registro::Caminho_Arquivo_DANFE),
        textoEm("CAMINHO_SALVAR_PDF", &Registro::Caminho_Salvar_PDF),
        textoEm("WEBSERVICE_UF", &Registro::WebService_UF),
        inteiroEm("WEBSERVICE_AMBIENTE", &Registro::WebService_AMBIENTE),
        textoEm("WEBSERVICE_PROXY_HOST", &Registro::WebService_Proxy_HOST),
        {"WEBSERVICE_PROXY_PORTA",
         [](Registro &r, const QVariant &v) {
             // The number is checked and then turned back into text, so a NULL port becomes "0"
             // rather than an empty string.
             r.WebService_Proxy_PORTA = QString::number(inteiro(v));
         }},
        textoEm("WEBSERVICE_PROXY_USUARIO", &Registro::WebService_Proxy_USUARIO),
        textoEm("WEBSERVICE_PROXY_SENHA", &Registro::WebService_Proxy_SENHA),
        textoEm("WEBSERVICE_VISUALIZAR", &Registro::WebService_Visualizar),
        textoEm("EMAIL_SERVIDOR_SMTP", &Registro::Email_Servidor_SMTP),
        inteiroEm("EMAIL_PORTA", &Registro::Email_PORTA),
        textoEm("EMAIL_USUARIO", &Registro::Email_USUARIO),
        textoEm("EMAIL_SENHA", &Registro::Email_SENHA),
        textoEm("EMAIL_ASSUNTO", &Registro::Email_Assunto),
        textoEm("EMAIL_AUTENTICA_SSL", &Registro::Email_Autentica_SSL),
        textoEm("EMAIL_TEXTO", &Registro::Email_Texto),
        textoEm("USAR_NFCE", &Registro::Emit_Usar_NFCe),
        textoEm("USAR_NFE_DIRETO", &Registro::Emit_Usar_NFe_Direto),
        textoEm("INFO_COMPL_PADRAO", &Registro::Emit_Info_Compl_Padrao),
        textoEm("VINCO_IDKEYSISTEMA_NFSAIDA", &Registro::IdKeySistemaNFESaida),
        textoEm("VINCO_IDKEYSISTEMA_NFE", &Registro::IdKeySistemaNFE),
        textoEm("VINCO_IDKEYSISTEMA_NFCE", &Registro::IdKeySistemaNFCE),
        textoEm("VINCO_IDKEYSISTEMA_CCE", &Registro::IdKeySistemaCCe),
        textoEm("VINCO_IDKEYSISTEMA_CCE_SAIDA", &Registro::IdKeySistemaCCe_Saida),
        textoEm("CODIGO_CSC", &Registro::Codigo_CSC),
        textoEm("CODIGO_CSC_IDTOKEN", &Registro::Codigo_CSC_IdToken),
        inteiroDeTextoEm("SSLLIB", &Registro::SSLLib),
        inteiroDeTextoEm("CRYPTLIB", &Registro::CryptLib),
        inteiroDeTextoEm("HTTPLIB", &Registro::HttpLib),
        inteiroDeTextoEm("XMLSIGNLIB", &Registro::XMLSignLib),
        inteiroDeTextoEm("SSLTYPE", &Registro::SSLType),
    };
    return colunas;
}

const std::vector<Coluna> &colunasSAT()
{
    static const std::vector<Coluna> colunas = {
        textoEm("id", &Registro::ID_Sat),
        textoEm("descricao", &Registro::Descricao_Sat),
        textoEm("versao_dados_ent", &Registro::Versao_Dados),
        textoEm("cnpj_software_house", &Registro::CNPJ_Software_House),
        textoEm("assinatura_ac", &Registro::Assinatura_AC),
        inteiroEm("numero_caixa", &Registro::Numero_Caixa),
        textoEm("codigo_ativacao", &Registro::Codigo_Ativacao),
    };
    return colunas;
}

// Everything that differs between the loads. colunas is a reference, so the table must outlive the
// Carga; the tables used are function statics, which do.
struct Carga
{
    QString prefixoConexao; // error texts of the connection and of the query
    QString prefixoConsulta;
    // Must end right after "= ", because carregar appends the id as decimal digits: id 7 ends the
    // statement in "= 7".
    QString sql;            // followed by the id
    const std::vector<Coluna> &colunas;
    QString problema;       // the message of a value that cannot be read
    // Runs on the record after the last column was copied and before it is published; left empty
    // when a load needs no final step.
    std::function<void(Registro &)> depois = nullptr;
};

// Reads the row of one load through a connection of its own, opened for this load only.
// Copies the columns in order into the record; a value that cannot be read stops the copy
// there and is told. Returns whether a row came back.
bool carregar(const Carga &carga, int id, Registro &registro)
{
    SqlConnection connection(QStringLiteral("KORVA"));
    connection.setDefaults(TDMServer::firebirdDefaults());
    try {
        connection.open();
    } catch (const DatabaseError &e) {
        // Connection and query failures leave as Error, so alterar drops its copy and the
        // published record stays as it was.
        throw Error(carga.prefixoConexao
                    + QStringLiteral("\"GetConnectionFactory.GetConnection\".\nError: ")
                    + e.message());
    }
    QSqlQuery q;
    try {
        q = connection.query(carga.sql + QString::number(id));
    } catch (const DatabaseError &e) {
        // The throw below skips the normal close at the end, so the connection is closed here.
        connection.close();
        throw Error(carga.prefixoConsulta + QStringLiteral("\"ExecuteQuery\".\nError: ")
                    + e.message());
    }
    bool linha = false;
    // Only the first row is read; with no row the record is not touched and the result is false.
    if (q.next()) {
        // Set before the copying starts, so a load that stops at an unreadable value still returns
        // true and alterar publishes the values read up to there.
        linha = true;
        const QSqlRecord record = q.record();
        try {
            for (const Coluna &c : carga.colunas) {
                const int i = record.indexOf(QString::fromLatin1(c.nome));
                // A column missing from the result is treated like an unreadable value: it is
                // reported and ends the copying, instead of silently leaving the field as it was.
                if (i < 0)
                    throw Error(QStringLiteral("Campo '%1' não encontrado").arg(c.nome));
                c.copiar(registro, SqlConnection::unpadded(record.field(i), q.value(i)));
            }
            if (carga.depois)
                carga.depois(registro);
        } catch (const std::exception &e) {
            // An Error offers its message as a QString; other exceptions have just what(), taken
            // as UTF-8. Nothing is rethrown, so Configura_Emissor_Empresa goes on to its next
            // load.
            const auto *erro = dynamic_cast<const Error *>(&e);
            UserFeedback::information(carga.problema + QStringLiteral(" Erro:")
                                      + (erro ? erro->message() : QString::fromUtf8(e.what())));
        }
    }
    // Assigning an empty query releases the result set, which Qt wants gone before its connection
    // is closed.
    q = QSqlQuery();
    connection.close();
    return linha;
}

// Shared ending of the messages of the two loads that read the company's data; the SAT load points
// to its own registry screen.
const QString kVerifiqueEmpresa =
    QStringLiteral("\n Verifique o preenchimento no Cadastro da Empresa corrente. \n");

} // namespace

// Starts with an empty record, so m_registro is never null and the getters can dereference atual()
// without a check.
TConfiguracao_NFe_NFCe::TConfiguracao_NFe_NFCe() : m_registro(std::make_shared<Registro>()) {}

QString TConfiguracao_NFe_NFCe::caminhoGravado(const QString &gravado)
{
    // Blanks around a stored path are dropped before the test, so a setting of spaces only comes
    // out empty.
    const QString caminho = gravado.trimmed();
    return ProgramFolder::isWindowsPath(caminho) ? QString() : caminho;
}

QString TConfiguracao_NFe_NFCe::pastaXML(const QString &gravada)
{
    const QString pasta = caminhoGravado(gravada);
    // No separator is added, so ProgramFolder::path() has to end in one: "/opt/app/" gives
    // "/opt/app/XML".
    return pasta.isEmpty() ? ProgramFolder::path() + QStringLiteral("XML") : pasta;
}

QString TConfiguracao_NFe_NFCe::pastaPDF(const QString &gravada)
{
    const QString pasta = caminhoGravado(gravada);
    return pasta.isEmpty() ? ProgramFolder::path() + QStringLiteral("PDF") : pasta;
}

QString TConfiguracao_NFe_NFCe::TelaDaEmpresa(const QString &aba)
{
    return QStringLiteral("Configurações > \"Empresa\" (Alterar), aba \"%1\"").arg(aba);
}

TConfiguracao_NFe_NFCe *TConfiguracao_NFe_NFCe::GetInstance()
{
    // Created on the first call, which C++ makes thread-safe for a local static. The object
    // belongs to this function, so callers must not delete the pointer.
    static TConfiguracao_NFe_NFCe instance;
    return &instance;
}

TConfiguracao_NFe_NFCe *TConfiguracao_NFe_NFCe::Create()
{
    throw Error(QStringLiteral("Para obter uma instância de TConfiguracao_NFe_NFCe \n"
                               "utilize TConfiguracao_NFe_NFCe.GetInstance !"));
}

// Copies only the pointer under the lock, so readers do not wait for a database load. The record
// returned stays unchanged and alive while the caller holds it. Code that needs values that belong
// together should call this once: two getter calls can fall on either side of a swap.
std::shared_ptr<const TConfiguracao_NFe_NFCe::Registro> TConfiguracao_NFe_NFCe::atual() const
{
    std::lock_guard lock(m_leitura);
    return m_registro;
}

// Replaces the pointer and never edits the published record, so readers holding the old one are
// not disturbed. Call it with m_carga held, as alterar does, or a load in progress could overwrite
// the new record with its older copy.
void TConfiguracao_NFe_NFCe::substituir(std::shared_ptr<const Registro> registro)
{
    std::lock_guard lock(m_leitura);
    m_registro = std::move(registro);
}

// fill receives the copy and returns whether to publish it; on false or an exception the copy is
// discarded. m_carga is not recursive, so fill must not call a load or FinalidadeEmissaoNFe on the
// same thread.
template <typename Fill>
void TConfiguracao_NFe_NFCe::alterar(Fill fill)
{
    // Taken before the copy is made. Otherwise a SAT load could copy the record,
    // FinalidadeEmissaoNFe could publish a new purpose, and the load's later swap would bring the
    // old purpose back.
    std::lock_guard carga(m_carga);
    auto copia = std::make_shared<Registro>(*atual());
    // Whatever was copied before a failure stays, as the load reports it.
    struct Troca
    {
        TConfiguracao_NFe_NFCe *self;
        std::shared_ptr<Registro> &registro;
        // Stays false when fill throws, since the assignment below is then never reached, and the
        // destructor publishes nothing.
        bool mudou = false;
        ~Troca()
        {
            if (mudou)
                self->substituir(registro);
        }
    } troca{this, copia};
    // troca is declared after the lock, so it is destroyed first and the swap happens while
    // m_carga is still held.
    troca.mudou = fill(*copia);
}

bool TConfiguracao_NFe_NFCe::Configura_Emissor_Empresa(int iID_Empresa)
{
    // Each load publishes its own result, so an Error in a later one leaves the earlier ones'
    // values in place.
    CarregarDadosEmitente(iID_Empresa);
    CarregarConfiguracaoNFe(iID_Empresa);
    const QString ini = PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini");
    // The comparison is exact and in upper case. With another value the SAT load is skipped and
    // the SAT fields keep what they held.
    if (LerValorIni(ini, QStringLiteral("SAT"), QStringLiteral("USAR_NA_MAQUINA"))
        == QLatin1String("SIM")) {
        const QString idSat = LerValorIni(ini, QStringLiteral("SAT"), QStringLiteral("ID_SAT"));
        bool ok = false;
        // An empty or non-numeric ID_SAT is an Error here, raised after the issuer and NF-e
        // settings were already published. Surrounding blanks are accepted: " 3 " loads row 3.
        const int id = idSat.trimmed().toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(idSat));
        CarregarDadosSAT(id);
    }
    return true;
}

bool TConfiguracao_NFe_NFCe::FinalidadeEmissaoNFe(int iFinalidade)
{
    // Going through alterar keeps the new purpose from being lost to a load running at the same
    // time. Later loads keep it too, because they start from a copy of the current record and no
    // column table writes Processo_Emissao.
    alterar([&](Registro &r) {
        r.Processo_Emissao = iFinalidade;
        return true;
    });
    return true;
}

void TConfiguracao_NFe_NFCe::CarregarDadosEmitente(int iID_Empresa)
{
    // The SELECT joins three tables, so a company without a matching municipality or without its
    // configuracoes_gerais row yields no row. Nothing changes then and no message is shown.
    static const Carga carga{
        QStringLiteral("Erro Dados Emissor "),
        QStringLiteral("Erro Dados Emissor "),
        QStringLiteral(
            " SELECT e.id,e.nomefantasia,e.razaosocial,e.endereco,e.endereconum,e.complemento "
            " ,e.bairro,e.cep,e.uf,e.fone1,e.email1,e.cnpj "
            " ,e.inscricao_estadual,e.inscricao_estadual_st,e.inscricao_municipal "
            " ,e.tipo_regime,e.suframa,e.crt  ,e.aliquota_pis,e.aliquota_cofins "
            " ,e.codigo_pais,e.nome_pais,e.cnae ,(m.nome)as cidade,"
            " (m.cd_previdencia)as codigo_municipal  ,e.aliquota_ICMS, e.VINCO_IDKEYEMPRESA "
            " ,cf.usar_descricao_longa_cupom ,cf.usar_descricao_longa_nf "
            " FROM EMPRESA e, MUNICIPIO m, configuracoes_gerais cf "
            " WHERE e.id_municipio = m.id and e.id = cf.id_empresa  and e.ID = "),
        colunasEmitente(),
        QStringLiteral(" Problema ao carregar dados do Emitente da NFe.") + kVerifiqueEmpresa,
        // Masks go: the documents carry digits only.
        [](Registro &r) {
            // Only the punctuation of the usual masks is removed, so "12.345.678/0001-90" becomes
            // "12345678000190".
            r.Emit_CEP = withoutCharacters(r.Emit_CEP, ".-");
            r.Emit_Telefone = withoutCharacters(r.Emit_Telefone, "().-");
            r.Emit_CNPJ = withoutCharacters(r.Emit_CNPJ, "./-");
        }};
    // carregar's result decides the swap: true also after an unreadable value, false only when no
    // row was found.
    alterar([&](Registro &r) { return carregar(carga, iID_Empresa, r); });
}

void TConfiguracao_NFe_NFCe::CarregarConfiguracaoNFe(int iID_Empresa)
{
    static const Carga carga{
        QStringLiteral("Erro Dados NFe "),
        QStringLiteral("Erro Dados NFe "),
        QStringLiteral(
            "SELECT CERTIFICADO_DIGITAL_SERIE, CERTIFICADO_DIGITAL_CAMINHO, "
            "CERTIFICADO_DIGITAL_SENHA, TIPO_EMISSAO, FORMATO_IMPRESSAO_DANFE, PROCESSO_EMISSAO, "
            "VERSAO_PROCESSO_EMISSAO, CAMINHO_LOGOMARCA, SALVAR_XML, CAMINHO_SALVAR_XML, "
            "CAMINHO_SCHEMAS, CAMINHO_ARQUIVO_DANFE, CAMINHO_SALVAR_PDF, WEBSERVICE_UF, "
            "WEBSERVICE_AMBIENTE, WEBSERVICE_PROXY_HOST, WEBSERVICE_PROXY_PORTA, "
            "WEBSERVICE_PROXY_USUARIO, WEBSERVICE_PROXY_SENHA, WEBSERVICE_VISUALIZAR, "
            "EMAIL_SERVIDOR_SMTP, EMAIL_PORTA, EMAIL_USUARIO, EMAIL_SENHA, EMAIL_ASSUNTO, "
            "EMAIL_AUTENTICA_SSL, EMAIL_TEXTO, USAR_NFCE, USAR_NFE_DIRETO, INFO_COMPL_PADRAO, "
            "VINCO_IDKEYSISTEMA_NFSAIDA, VINCO_IDKEYSISTEMA_NFE, VINCO_IDKEYSISTEMA_NFCE, "
            "VINCO_IDKEYSISTEMA_CCE, VINCO_IDKEYSISTEMA_CCE_SAIDA, CODIGO_CSC, CODIGO_CSC_IDTOKEN, "
            "SSLLIB, CRYPTLIB, "
            "HTTPLIB, XMLSIGNLIB, SSLTYPE FROM NFE_CONFIGURACAO  WHERE ID_Empresa = "),
        colunasNFe(),
        QStringLiteral(" Problema ao carregar dados da configurações NFe.") + kVerifiqueEmpresa,
        [](Registro &r) {
            // The two output folders fall back to a folder of the installation, while the file
            // paths below become empty when unset. Both are settled on the private copy, before
            // readers can see the row.
            r.Caminho_Salvar_XML = pastaXML(r.Caminho_Salvar_XML);
            r.Caminho_Salvar_PDF = pastaPDF(r.Caminho_Salvar_PDF);
            for (QString *caminho : {&r.Caminho_SCHEMAS, &r.Caminho_Arquivo_DANFE,
                                     &r.Caminho_Logomarca, &r.Certificado_Digital_Caminho})
                *caminho = caminhoGravado(*caminho);
        }};
    alterar([&](Registro &r) { return carregar(carga, iID_Empresa, r); });
}

void TConfiguracao_NFe_NFCe::CarregarDadosSAT(int iID_Sat)
{
    // No final step is given, so depois stays empty and carregar skips it; the values are kept as
    // read.
    static const Carga carga{
        QStringLiteral("Erro Dados Emissor "),
        QStringLiteral("Erro Dados Sat "),
        QStringLiteral(" select s.id, s.descricao, s.versao_dados_ent, s.cnpj_software_house, "
                       "       s.assinatura_ac, s.numero_caixa, s.codigo_ativacao  from sat s "
                       " where s.id = "),
        colunasSAT(),
        QStringLiteral(" Problema ao carregar dados do SAT.\n Verifique o preenchimento no "
                       "Cadastro do SAT. \n")};
    // The id comes from the workstation's ini file and not from the company, so two machines of
    // one company can load different rows.
    alterar([&](Registro &r) { return carregar(carga, iID_Sat, r); });
}
