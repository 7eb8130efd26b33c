// The INI exchange of the boleto component: payee, bank, account and titles in, and the
// titles of a return (with their occurrences) out.
#include "collection/Boleto.h"

#include "collection/BoletoFCClass.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"
#include "platform/os/IniFile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Shared by LerArqIni and GravarArqIni, so that both sides of the exchange use the same section
// names.
const QString kCedente = QStringLiteral("CEDENTE");
const QString kBanco = QStringLiteral("BANCO");
const QString kConta = QStringLiteral("CONTA");
const QString kBancoNaoDefinido =
    QStringLiteral("Banco não definido ou não implementado no TucaBoleto!");

// Reading of one section with the defaults the exchange uses: a value that is not a number,
// a date or an ordinal of the enumeration gives the default.
class SectionReader
{
public:
    // The reader keeps a reference to ini and must not outlive it; the section name is its own
    // copy.
    SectionReader(const IniFile &ini, QString section)
        : m_ini(ini)
        , m_section(std::move(section))
    {}

    // Tells a missing key from one that is present but empty, which text reports alike when its
    // fallback is empty.
    bool has(const char *key) const
    {
        return m_ini.valueExists(m_section, QString::fromLatin1(key));
    }
    QString text(const char *key, const QString &fallback = QString()) const
    {
        return m_ini.readString(m_section, QString::fromLatin1(key), fallback);
    }
    int integer(const char *key, int fallback) const
    {
        // A missing key reads as an empty text, which is not a number, and so ends in the fallback
        // too.
        return Cnab::toIntOr(text(key), fallback);
    }
    bool boolean(const char *key, bool fallback) const
    {
        return m_ini.readBool(m_section, QString::fromLatin1(key), fallback);
    }
    template <class Enum>
    Enum ordinal(const char *key, Enum fallback, Enum last) const
    {
        // The check needs an enumeration numbered from 0 without gaps up to last, which is itself
        // accepted. With last at ordinal 4, "4" is taken, while "5", "-1" and "abc" give the
        // fallback.
        const int v = integer(key, int(fallback));
        return v >= 0 && v <= int(last) ? Enum(v) : fallback;
    }
    QDate date(const char *key, const QDate &fallback) const
    {
        bool ok = false;
        // A time of day in the value is accepted but dropped on return; dateTime below keeps it.
        const QDateTime d = Format::parseDateTime(text(key).trimmed(), &ok);
        return ok ? d.date() : fallback;
    }
    QDateTime dateTime(const char *key, const QDateTime &fallback) const
    {
        bool ok = false;
        const QDateTime d = Format::parseDateTime(text(key).trimmed(), &ok);
        return ok ? d : fallback;
    }
    double decimal(const char *key, double fallback) const
    {
        if (!has(key))
            return fallback;
        bool ok = false;
        const double v = Format::parseDecimal(text(key), &ok);
        return ok ? v : fallback;
    }
    Currency amount(const char *key, Currency fallback) const
    {
        // A missing key returns the fallback itself, without a trip through double. A key that is
        // present but unreadable gets the same fallback back from decimal, converted.
        return has(key) ? Currency::fromDouble(decimal(key, fallback.toDouble())) : fallback;
    }

private:
    const IniFile &m_ini;
    QString m_section;
};

// "\x" followed by two hexadecimal digits stands for the character of that code.
QString expandHexEscapes(const QString &text)
{
    // "\x41" becomes "A", and "\x0D\x0A" a line break, so a whole INI text can arrive on one line.
    // Two digits cover the codes 0 to 255. The result is not scanned again: "\x5Cx41" ends as the
    // four characters "\x41".
    static const QRegularExpression re(QStringLiteral("\\\\x([0-9A-Fa-f]{2})"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the stretch between the previous match and this one unchanged; the tail after the
        // last match is added on return.
        out += text.mid(last, m.capturedStart() - last);
        out += QChar(m.captured(1).toUShort(nullptr, 16));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QString iniDate(const QDate &d)
{
    // A date never set is written as the calendar's day 0, as readers of this file expect.
    return Format::formatDate(QStringLiteral("dd/mm/yyyy"), d.isValid() ? d : QDate(1899, 12, 30));
}

QString iniNumber(Currency v)
{
    // Up to four decimals, with trailing zeros dropped: 12.50 keeps one decimal, 3.00 none, and
    // zero is written as "0".
    return Format::formatFloat(QStringLiteral("0.####"), v.toDouble());
}

} // namespace

// Accepts either the path of an INI file or the INI text itself, and returns true when at least
// one known section was found. Sections are applied one after the other straight to the component,
// so an error thrown midway leaves the earlier ones in effect. The bank is handled before the
// titles because they are refused while no bank is defined. The title list is not cleared here.
bool TTucaBoleto::LerArqIni(const QString &aIniBoletos)
{
    QString text;
    // A line break marks the argument as text, which also keeps a long INI text from being looked
    // up as a file name. A single line that names no existing file is parsed as text as well, so a
    // path that is not found normally ends in a false result, not an error.
    if (!aIniBoletos.contains('\n') && QFileInfo(aIniBoletos).isFile()) {
        QFile file(aIniBoletos);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Não foi possível ler o arquivo:\r\n") + aIniBoletos);
        const QByteArray bytes = file.readAll();
        // The three-byte mark at the start selects UTF-8 and is cut off, since it would otherwise
        // stand in front of the first section header. A file without it is read as code page 1252.
        text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                : Cp1252::decode(bytes);
    } else {
        // Escapes are expanded only in text passed directly; a file's content is taken literally.
        text = expandHexEscapes(aIniBoletos);
    }
    // Both sources go through code page 1252 here, so the values read below hold only what that
    // code page can carry.
    const IniFile ini = IniFile::fromText(Cp1252::decode(Cp1252::encode(text)));
    bool read = false;

    // Each section is optional, and one that is absent leaves its part of the component alone.
    // Inside it, most keys fall back to the current value, so a partial section updates only what
    // it names.
    if (ini.sectionExists(kCedente)) {
        read = true;
        const SectionReader s(ini, kCedente);
        TTucaCedente &c = *m_cedente;
        // Unlike the texts below, this does not keep the current value: only 0 gives pFisica, and
        // a missing key counts as 1 and gives pJuridica.
        c.TipoInscricao = s.integer("TipoPessoa", 1) == 0 ? TTucaPessoa::pFisica
                                                          : TTucaPessoa::pJuridica;
        c.Nome = s.text("Nome", c.Nome);
        c.setCNPJCPF(s.text("CNPJCPF", c.CNPJCPF()));
        c.Logradouro = s.text("Logradouro", c.Logradouro);
        c.NumeroRes = s.text("Numero", c.NumeroRes);
        c.Bairro = s.text("Bairro", c.Bairro);
        c.Cidade = s.text("Cidade", c.Cidade);
        c.CEP = s.text("CEP", c.CEP);
        c.Complemento = s.text("Complemento", c.Complemento);
        c.UF = s.text("UF", c.UF);
        c.CodigoCedente = s.text("CodigoCedente", c.CodigoCedente);
        c.Modalidade = s.text("MODALIDADE", c.Modalidade);
        c.CodigoTransmissao = s.text("CODTRANSMISSAO", c.CodigoTransmissao);
        c.Convenio = s.text("CONVENIO", c.Convenio);
        c.CaracTitulo = s.ordinal("CaracTitulo", c.CaracTitulo, TTucaCaracTitulo::tcVendor);
        c.TipoCarteira =
            s.ordinal("TipoCarteira", c.TipoCarteira, TTucaTipoCarteira::tctEletronica);
        // Clamped before the cast, because the field holds eight bits: 300 is stored as 255, where
        // a bare cast would wrap it to 44.
        c.TipoDocumento = uint8_t(std::clamp(s.integer("TipoDocumento", c.TipoDocumento), 0, 255));
        c.ResponEmissao =
            s.ordinal("RespEmis", c.ResponEmissao, TTucaResponEmissao::tbBancoNaoReemite);
        // Without a printer there is no layout to set.
        if (m_printer)
            m_printer->LayOut =
                s.ordinal("LAYOUTBOL", m_printer->LayOut, TTucaBolLayOut::lFaturaDetal);
    }

    if (ini.sectionExists(kBanco)) {
        read = true;
        const SectionReader s(ini, kBanco);
        const int numero = s.integer("Numero", 0);
        const int indice = s.integer("IndiceTuca", 0);
        const int versaoArquivo = s.integer("VersaoArquivo", 0);
        const int versaoLote = s.integer("VersaoLote", 0);
        // Without the key the current layout stays. When it is present, 0 or a text that is not a
        // number selects c240, and other numbers select c400.
        if (s.has("CNAB")) {
            LayoutRemessa = s.integer("CNAB", 0) == 0 ? TTucaLayoutRemessa::c240
                                                      : TTucaLayoutRemessa::c400;
        }
        // IndiceTuca wins over Numero when both are positive. The upper limit is tested before the
        // cast so that no value outside the enumeration reaches setTipoCobranca. With neither
        // positive, the bank chosen earlier stays.
        if (indice > 0) {
            if (indice >= kTipoCobrancaCount)
                throw Error(kBancoNaoDefinido);
            m_banco->setTipoCobranca(TTucaTipoCobranca(indice));
        } else if (numero > 0) {
            m_banco->setTipoCobranca(GetTipoCobranca(numero));
        }
        // An undefined bank is recognised by its name, so this text must match the one the bank
        // class returns. The test also catches a section that names no bank while none was chosen
        // before.
        if (m_banco->Nome().trimmed() == QStringLiteral("Não definido"))
            throw Error(kBancoNaoDefinido);
        // Applied after the bank is chosen, so that the versions go to the bank selected above. A
        // missing, zero or negative version leaves the bank's own value.
        if (versaoArquivo > 0)
            m_banco->setLayoutVersaoArquivo(versaoArquivo);
        if (versaoLote > 0)
            m_banco->setLayoutVersaoLote(versaoLote);
    }

    if (ini.sectionExists(kConta)) {
        read = true;
        const SectionReader s(ini, kConta);
        TTucaCedente &c = *m_cedente;
        c.setConta(s.text("Conta", c.Conta()));
        c.setAgencia(s.text("Agencia", c.Agencia()));
        c.ContaDigito = s.text("DigitoConta", c.ContaDigito);
        c.AgenciaDigito = s.text("DigitoAgencia", c.AgenciaDigito);
        c.DigitoVerificadorAgenciaConta =
            s.text("DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta);
    }

    // Either spelling starts the reading: "Titulo" serves a file with a single title, "Titulo1" a
    // numbered list.
    if (ini.sectionExists(QStringLiteral("Titulo"))
        || ini.sectionExists(QStringLiteral("Titulo1"))) {
        read = true;
        if (m_banco->Nome().trimmed() == QStringLiteral("Não definido"))
            throw Error(kBancoNaoDefinido);
        // Serves as the fallback for a missing NumeroDocumento and so marks the end of the list.
        // Numbering has to be continuous: with Titulo1 and Titulo3 but no Titulo2, reading stops
        // after the first. A title section without that key ends the list in the same way.
        const QString fim = QStringLiteral("FIM");
        for (int n = 1;; ++n) {
            QString section = QStringLiteral("Titulo%1").arg(n);
            QString numero = ini.readString(section, QStringLiteral("NumeroDocumento"), fim);
            // The unnumbered section is tried only in place of Titulo1. Counting then goes on with
            // Titulo2, so "Titulo" followed by "Titulo2" gives two titles.
            if (numero == fim && n == 1) {
                section = QStringLiteral("Titulo");
                numero = ini.readString(section, QStringLiteral("NumeroDocumento"), fim);
            }
            if (numero == fim)
                break;
            readIniTitle(ini, section);
        }
    }
    return read;
}

// Adds one title to the list and fills it from the section. What a missing key does depends on the
// field: it gives a fixed default, keeps the value the new title starts with, or leaves the field
// empty. Check the fallback argument before changing a line.
void TTucaBoleto::readIniTitle(const IniFile &ini, const QString &section)
{
    const SectionReader s(ini, section);
    TTucaTitulo &t = *CriarTituloNaLista();
    // The clock is read once, so the defaults for due date, document date and processing time
    // agree even if midnight passes meanwhile.
    const QDateTime reading = now();

    t.Aceite = s.ordinal("Aceite", TTucaAceiteTitulo::atNao, TTucaAceiteTitulo::atNao);
    t.Sacado().Pessoa = s.ordinal("Sacado.Pessoa", TTucaPessoa::pOutras, TTucaPessoa::pOutras);
    // A title that names no occurrence is taken as one to register. The last ordinal accepted is
    // that of toRetornoOcorrenciaInfOutrosMotivos, so return occurrences can be read too.
    t.OcorrenciaOriginal.Tipo =
        s.ordinal("OcorrenciaOriginal.TipoOcorrencia", TTucaTipoOcorrencia::toRemessaRegistrar,
                  TTucaTipoOcorrencia::toRetornoOcorrenciaInfOutrosMotivos);
    t.setTipoDiasProtesto(s.ordinal("TipoDiasProtesto", TTucaTipoDiasIntrucao::diCorridos,
                                    TTucaTipoDiasIntrucao::diUteis));
    t.TipoImpressao =
        s.ordinal("TipoImpressao", TTucaTipoImpressao::tipNormal, TTucaTipoImpressao::tipNormal);
    t.TipoDesconto = s.ordinal("TipoDesconto", TTucaTipoDesconto::tdNaoConcederDesconto,
                               TTucaTipoDesconto::tdCancelamentoDesconto);
    t.TipoDesconto2 = s.ordinal("TipoDesconto2", TTucaTipoDesconto::tdNaoConcederDesconto,
                                TTucaTipoDesconto::tdCancelamentoDesconto);
    t.MultaValorFixo = s.boolean("MultaValorFixo", false);
    t.setVencimento(s.date("Vencimento", reading.date()));
    t.DataDocumento() = s.date("DataDocumento", reading.date());
    t.DataProcessamento = s.dateTime("DataProcessamento", reading);
    // An invalid QDate stands for "not given". AdicionarMensagensPadroes tests the dates for
    // validity and words its sentences differently without them.
    t.DataAbatimento() = s.date("DataAbatimento", QDate());
    t.DataDesconto() = s.date("DataDesconto", QDate());
    t.DataMoraJuros() = s.date("DataMoraJuros", QDate());
    t.DataMulta() = s.date("DataMulta", QDate());
    t.setDiasDeProtesto(s.integer("DiasDeProtesto", 0));
    // A number of days takes precedence over a date: with DiasDeProtesto=5 the DataProtesto key is
    // not read at all.
    if (t.DiasDeProtesto() == 0)
        t.setDataProtesto(s.date("DataProtesto", QDate()));
    t.DataBaixa = s.date("DataBaixa", QDate());
    t.DataLimitePagto() = s.date("DataLimitePagto", QDate());
    const QString local = s.text("LocalPagamento");
    // A blank value keeps the payment place the title was created with, instead of erasing it.
    if (!local.trimmed().isEmpty())
        t.LocalPagamento = local;
    t.setNumeroDocumento(s.text("NumeroDocumento", t.NumeroDocumento()));
    t.EspecieDoc = s.text("Especie", t.EspecieDoc);
    t.setCarteira(s.text("Carteira").trimmed());
    t.setNossoNumero(s.text("NossoNumero"));
    t.setValorDocumento(s.amount("ValorDocumento", t.ValorDocumento()));

    TTucaSacado &p = t.Sacado();
    // The payer's texts have no fallback, so a missing key leaves them empty; only Email keeps its
    // initial value.
    p.NomeSacado = s.text("Sacado.NomeSacado");
    p.Logradouro = s.text("Sacado.Logradouro");
    p.Numero = s.text("Sacado.Numero");
    p.Bairro = s.text("Sacado.Bairro");
    p.Complemento = s.text("Sacado.Complemento");
    p.Cidade = s.text("Sacado.Cidade");
    p.UF = s.text("Sacado.UF");
    p.CNPJCPF = Cnab::digits(s.text("Sacado.CNPJCPF"));
    p.CEP = Cnab::digits(s.text("Sacado.CEP"));
    p.Email = s.text("Sacado.Email", p.Email);
    t.EspecieMod() = s.text("EspecieMod", t.EspecieMod());
    const QString mensagem = s.text("Mensagem");
    // "A|B" gives two message lines. The empty case is separate because splitting an empty text
    // would give a list with one empty line.
    t.Mensagem() = mensagem.isEmpty() ? QStringList() : mensagem.split('|');

    // Instruction codes travel as two characters, right-aligned.
    const auto instrucao = [&s](const char *key, const QString &current) {
        if (!s.has(key))
            return current;
        // The last argument cuts longer codes: "6" becomes " 6" and "123" becomes "12". A key that
        // is present but empty gives two spaces, while a missing one keeps the current code.
        return s.text(key).rightJustified(2, ' ', true);
    };
    t.Instrucao1() = instrucao("Instrucao1", t.Instrucao1());
    t.Instrucao2() = instrucao("Instrucao2", t.Instrucao2());

    t.setTotalParcelas(s.integer("TotalParcelas", t.TotalParcelas()));
    t.setParcela(s.integer("Parcela", t.Parcela()));
    t.ValorAbatimento = s.amount("ValorAbatimento", t.ValorAbatimento);
    t.ValorDesconto = s.amount("ValorDesconto", t.ValorDesconto);
    t.ValorMoraJuros = s.amount("ValorMoraJuros", t.ValorMoraJuros);
    t.ValorIOF = s.amount("ValorIOF", t.ValorIOF);
    t.ValorOutrasDespesas = s.amount("ValorOutrasDespesas", t.ValorOutrasDespesas);
    t.setSeuNumero(s.text("SeuNumero", t.SeuNumero()));
    t.PercentualMulta() = s.decimal("PercentualMulta", t.PercentualMulta());
    // The default "1" makes AdicionarMensagensPadroes print ValorMoraJuros as an amount per day;
    // "2" or "B" would make it a monthly percentage.
    t.setCodigoMora(s.text("CodigoMora", QStringLiteral("1")));
    t.setCodigoGeracao(s.text("CodigoGeracao", QStringLiteral("2")));

    // The guarantor belongs to the payer, and a is a reference into it, so these assignments
    // change the title directly. Missing keys give empty texts.
    TTucaSacadoAvalista &a = p.SacadoAvalista();
    a.NomeAvalista = s.text("Sacado.SacadoAvalista().NomeAvalista");
    a.CNPJCPF = s.text("Sacado.SacadoAvalista().CNPJCPF");
    a.Logradouro = s.text("Sacado.SacadoAvalista().Logradouro");
    a.Numero = s.text("Sacado.SacadoAvalista().Numero");
    a.Complemento = s.text("Sacado.SacadoAvalista().Complemento");
    a.Bairro = s.text("Sacado.SacadoAvalista().Bairro");
    a.Cidade = s.text("Sacado.SacadoAvalista().Cidade");
    a.UF = s.text("Sacado.SacadoAvalista().UF");
    a.CEP = s.text("Sacado.SacadoAvalista().CEP");
    a.Email = s.text("Sacado.SacadoAvalista().Email");
    a.Fone = s.text("Sacado.SacadoAvalista().Fone");
    a.InscricaoNr = s.text("Sacado.SacadoAvalista().InscricaoNr");
}

// Writes payee, bank and account first, then one numbered section per title in list order. Throws
// when the file cannot be saved.
void TTucaBoleto::GravarArqIni(const QString &dirIniRetorno, const QString &nomeArquivo)
{
    const QString name = nomeArquivo.isEmpty() ? QStringLiteral("Retorno.ini") : nomeArquivo;
    // QDir::filePath puts the separator in when needed, and returns an absolute nomeArquivo
    // unchanged, without the folder.
    const QString path = dirIniRetorno.isEmpty() ? name : QDir(dirIniRetorno).filePath(name);
    IniFile ini(path);

    const TTucaCedente &c = *m_cedente;
    ini.writeString(kCedente, QStringLiteral("Nome"), c.Nome);
    ini.writeString(kCedente, QStringLiteral("CNPJCPF"), c.CNPJCPF());
    ini.writeString(kCedente, QStringLiteral("CodigoCedente"), c.CodigoCedente);
    ini.writeString(kCedente, QStringLiteral("MODALIDADE"), c.Modalidade);
    ini.writeString(kCedente, QStringLiteral("CODTRANSMISSAO"), c.CodigoTransmissao);
    ini.writeString(kCedente, QStringLiteral("CONVENIO"), c.Convenio);

    ini.writeInteger(kBanco, QStringLiteral("Numero"), m_banco->Numero());
    // Written as the ordinal that LerArqIni casts back. As long as it is positive, that method
    // uses it in preference to Numero.
    ini.writeInteger(kBanco, QStringLiteral("IndiceTuca"), int(m_banco->TipoCobranca()));
    ini.writeInteger(kBanco, QStringLiteral("NumeroCorrespondente"),
                     m_banco->NumeroCorrespondente());
    ini.writeInteger(kBanco, QStringLiteral("VersaoArquivo"), m_banco->LayoutVersaoArquivo());
    ini.writeInteger(kBanco, QStringLiteral("VersaoLote"), m_banco->LayoutVersaoLote());

    ini.writeString(kConta, QStringLiteral("Conta"), c.Conta());
    ini.writeString(kConta, QStringLiteral("DigitoConta"), c.ContaDigito);
    ini.writeString(kConta, QStringLiteral("Agencia"), c.Agencia());
    ini.writeString(kConta, QStringLiteral("DigitoAgencia"), c.AgenciaDigito);
    ini.writeString(kConta, QStringLiteral("DigitoVerificadorAgenciaConta"),
                    c.DigitoVerificadorAgenciaConta);

    int n = 0;
    for (const auto &titulo : m_lista) {
        const TTucaTitulo &t = *titulo;
        // Incremented before use, so the sections run Titulo1, Titulo2 and on without gaps, which
        // is the numbering LerArqIni expects.
        const QString sec = QStringLiteral("Titulo%1").arg(++n);
        const auto put = [&ini, &sec](const char *key, const QString &value) {
            ini.writeString(sec, QString::fromLatin1(key), value);
        };
        put("Sacado.Nome", t.Sacado().NomeSacado);
        put("Sacado.CNPJCPF", t.Sacado().CNPJCPF);
        put("Vencimento", iniDate(t.Vencimento()));
        put("DataDocumento", iniDate(t.DataDocumento()));
        put("NumeroDocumento", t.NumeroDocumento());
        // Only the day is written; the time held in DataProcessamento is lost.
        put("DataProcessamento", iniDate(t.DataProcessamento.date()));
        put("NossoNumero", t.NossoNumero());
        put("Carteira", t.Carteira());
        put("ValorDocumento", iniNumber(t.ValorDocumento()));
        put("DataOcorrencia", iniDate(t.DataOcorrencia));
        put("DataCredito", iniDate(t.DataCredito));
        put("DataBaixa", iniDate(t.DataBaixa));
        put("DataMoraJuros", iniDate(t.DataMoraJuros()));
        put("ValorDespesaCobranca", iniNumber(t.ValorDespesaCobranca));
        put("ValorAbatimento", iniNumber(t.ValorAbatimento));
        put("ValorDesconto", iniNumber(t.ValorDesconto));
        put("ValorMoraJuros", iniNumber(t.ValorMoraJuros));
        put("ValorIOF", iniNumber(t.ValorIOF));
        put("ValorOutrasDespesas", iniNumber(t.ValorOutrasDespesas));
        put("ValorOutrosCreditos", iniNumber(t.ValorOutrosCreditos));
        put("ValorRecebido", iniNumber(t.ValorRecebido));
        put("SeuNumero", t.SeuNumero());
        // The occurrence goes out as the name of its enumerator, not as its number, so renaming an
        // enumerator's text changes the file.
        put("CodTipoOcorrencia", TipoOcorrenciaNome(t.OcorrenciaOriginal.Tipo));
        put("DescricaoTipoOcorrencia", t.OcorrenciaOriginal.Descricao());
        // Reasons are numbered from 1 (MotivoRejeicao1, MotivoRejeicao2); a title with no reasons
        // gets no such key.
        for (int i = 0; i < t.DescricaoMotivoRejeicaoComando().size(); ++i) {
            ini.writeString(sec, QStringLiteral("MotivoRejeicao%1").arg(i + 1),
                            t.DescricaoMotivoRejeicaoComando().at(i));
        }
    }
    // The return value of save is the only sign of a failed write checked here, so it must not be
    // ignored.
    if (!ini.save())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo:\r\n") + path);
}
