/*
 * Gives the bank layouts their common behaviour: checking and taking the payee of a return file,
 * reading CNAB 240 segments into titles, translating occurrence codes and writing a CNAB 240
 * remittance from the tables in Remessa240. When a return is read, the account is checked first,
 * then a title is created, its occurrence set, and its motives described from that occurrence. A
 * remittance runs header, titles, trailer: the header resets m_batch240, titles add to it, and the
 * trailer reports its totals and clears it. What a bank must supply itself either throws a "não
 * implementada" error here or gives an empty result. Settings such as the account and the CNAB
 * size are read through the selector's boleto component at the time of use.
 */
#include "collection/BancoClass.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "collection/CrLf.h"
#include "collection/LayoutRules.h"
#include "collection/ListadeBoletos.h"
#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// Day from which the due-date factor counts: 3 July 2000 is factor 1000, and the factor
// starts over at 1000 every 9000 days (22 February 2025 is 1000 again).
const QDate kFatorBase(2000, 7, 3);

// Gives 0 both for a text that is not a number and for one too large for 64 bits, so a caller
// cannot tell these from a real zero. Leading zeros vanish: "00123" gives 123.
qlonglong numberOr0(const QString &text)
{
    bool ok = false;
    const qlonglong v = Cnab::isNumber(text) ? text.trimmed().toLongLong(&ok) : 0;
    return ok ? v : 0;
}

} // namespace

TTucaBancoClass::TTucaBancoClass(TTucaBanco *owner) : m_banco(owner) {}

TTucaBancoClass::~TTucaBancoClass() = default;

TTucaBoleto *TTucaBancoClass::TucaBoleto() const
{
    return m_banco->TucaBoleto();
}

TTucaCedente &TTucaBancoClass::cedente() const
{
    return *TucaBoleto()->Cedente();
}

// Turns a const title into the writable pointer held by the list. The match is by address, so a
// copy of a listed title gives null, and callers must expect that.
TTucaTitulo *TTucaBancoClass::tituloDaLista(const TTucaTitulo &titulo) const
{
    const TListadeBoletos &lista = TucaBoleto()->ListadeBoletos();
    const int i = lista.IndexOf(&titulo);
    return i >= 0 ? lista[i] : nullptr;
}

namespace {

// A field of the account as it is compared: a number without its leading zeros, else the text
// trimmed, in capitals.
QString comparable(const QString &text)
{
    // The loop stops one short of the end, so a number of zeros keeps its last digit: "00123"
    // becomes "123" and "000" becomes "0", not an empty text that would look like a blank field. A
    // text with letters keeps its zeros.
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty() || !Cnab::isNumber(t))
        return t;
    qsizetype i = 0;
    while (i < t.size() - 1 && t.at(i) == QLatin1Char('0'))
        ++i;
    return t.mid(i);
}

} // namespace

// Throws when the file names another account, and changes nothing itself, so callers run it before
// they store anything. When the component takes the payee from the file (LeCedenteRetorno) there
// is nothing to compare, and a file whose layout names no field at all passes. A null field means
// the layout does not have it; an empty one that is not null means the file left it blank.
void TTucaBancoClass::checkAccount(const PayeeFromFile &arquivo) const
{
    if (TucaBoleto()->LeCedenteRetorno)
        return;
    const TTucaCedente &c = cedente();
    const auto dado = [](const QString &v) { return !v.isNull() && !v.trimmed().isEmpty(); };
    struct Campo
    {
        const char *nome;
        QString doArquivo, daConta;
    };
    // The account with its agency; where the layout names no account, the payee's code; where
    // neither, the convênio. The account's check digit tells no account from another (it is
    // worked out from the agency and the number), and a file may correct the one the payee
    // was given. A field the layout reads and the file leaves blank names no account: such a
    // file is not taken for the account's.
    QList<Campo> campos;
    // The first of account, payee's code and convênio that the layout has decides, and the later
    // ones are not looked at. The agency joins the first two when present, and goes in front so
    // that the message reads agency, then account.
    if (!arquivo.conta.isNull()) {
        campos << Campo{"conta", arquivo.conta, c.Conta()};
        if (!arquivo.agencia.isNull())
            campos.prepend(Campo{"agência", arquivo.agencia, c.Agencia()});
    } else if (!arquivo.codigo.isNull()) {
        if (!arquivo.agencia.isNull())
            campos << Campo{"agência", arquivo.agencia, c.Agencia()};
        campos << Campo{"código do beneficiário", arquivo.codigo, c.CodigoCedente};
    } else if (!arquivo.convenio.isNull()) {
        campos << Campo{"convênio", arquivo.convenio, c.Convenio};
    }
    // Both lists are filled for the fields that agree too, so the message shows the complete
    // account on each side and not just the part that differs.
    QStringList doArquivo, daConta;
    bool difere = false;
    for (const Campo &campo : std::as_const(campos)) {
        const QString nome = QString::fromUtf8(campo.nome);
        doArquivo << nome + QLatin1Char(' ')
                         + (dado(campo.doArquivo) ? campo.doArquivo.trimmed()
                                                  : QStringLiteral("em branco"));
        daConta << nome + QLatin1Char(' ') + campo.daConta.trimmed();
        // A blank in the file counts as a difference even if the payee's own field is blank too;
        // comparing the texts alone would let two blanks match.
        if (!dado(campo.doArquivo) || comparable(campo.doArquivo) != comparable(campo.daConta))
            difere = true;
    }
    if (difere)
        throw Error(QStringLiteral("O arquivo de retorno é de outra conta (%1), e não da conta "
                                   "escolhida (%2): um retorno é lido só na conta de que é. "
                                   "Nada foi lido.")
                        .arg(doArquivo.join(QStringLiteral(", ")),
                             daConta.join(QStringLiteral(", "))));
}

// Copies into the payee just the fields the layout read: a null one leaves the present value
// alone. The check comes first, so a file of another account is refused before the payee changes.
// Without LeCedenteRetorno the account is known to agree by then, yet the file's spelling of it,
// such as its leading zeros, is still handed over.
void TTucaBancoClass::takePayee(const PayeeFromFile &p)
{
    checkAccount(p);
    TTucaCedente &c = cedente();
    if (p.tipoInscricao)
        c.TipoInscricao = *p.tipoInscricao;
    if (!p.documento.isNull()) {
        // With ignoreInvalidDocument set, a refused document is dropped and the remaining fields
        // are still taken. Otherwise the error goes on to the caller before the code, name and
        // account are assigned.
        try {
            c.setCNPJCPF(p.documento);
        } catch (const Error &) {
            if (!p.ignoreInvalidDocument)
                throw;
        }
    }
    if (!p.codigo.isNull())
        c.CodigoCedente = p.codigo;
    if (!p.nome.isNull())
        c.Nome = p.nome;
    if (!p.agencia.isNull())
        c.setAgencia(p.agencia);
    if (!p.agenciaDigito.isNull())
        c.AgenciaDigito = p.agenciaDigito;
    if (!p.conta.isNull())
        c.setConta(p.conta);
    if (!p.contaDigito.isNull())
        c.ContaDigito = p.contaDigito;
    if (!p.convenio.isNull())
        c.Convenio = p.convenio;
}

// The lighter variant: unless LeCedenteRetorno is on, the kind of person is the one thing taken
// from the file. The second check made inside takePayee returns at once, because it is reached
// just when that option is on.
void TTucaBancoClass::takeKindOrPayee(const PayeeFromFile &p)
{
    checkAccount(p);
    if (TucaBoleto()->LeCedenteRetorno)
        takePayee(p);
    else if (p.tipoInscricao)
        cedente().TipoInscricao = *p.tipoInscricao;
}

TTucaBancoClass::PayeeFromFile TTucaBancoClass::payeeOfFirstDetail400(const Cnab::ReturnLine &first)
{
    // The document lies right-aligned in columns 4 to 17. A CNPJ fills the 14 positions; a CPF
    // takes the last 11, from 7 to 17, which skips the three filling positions. A kind other than
    // 1, or one that cannot be read, counts as a company.
    const bool cpf = first.integerOr(2, 2, 0) == 1;
    return {.tipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica,
            .documento = cpf ? first.at(7, 11) : first.at(4, 14),
            .ignoreInvalidDocument = false,
            .agenciaDigito = QStringLiteral("0")};
}

TTucaBancoClass::PayeeFromFile TTucaBancoClass::payeeOfHeader240(const Cnab::ReturnLine &header)
{
    // A kind other than 1 in column 18 is taken as a company. The document is columns 19 to 32,
    // the agency 53 to 57 with its digit at 58, the account 59 to 70 with its digit at 71, and the
    // name 73 to 102.
    return {.tipoInscricao = header.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                             : TTucaPessoa::pJuridica,
            .documento = Cnab::digits(header.at(19, 14)),
            .ignoreInvalidDocument = false,
            .nome = header.at(73, 30).trimmed(),
            .agencia = header.at(53, 5).trimmed(),
            .agenciaDigito = header.at(58, 1).trimmed(),
            .conta = header.at(59, 12).trimmed(),
            .contaDigito = header.at(71, 1).trimmed()};
}

void TTucaBancoClass::readMotivesAt319(TTucaTitulo &t, const Cnab::ReturnLine &line, int code,
                                       bool blanksAreZero)
{
    // The occurrence type must already be on the title, since the descriptions below are looked up
    // by it: call this after applyReturnOccurrence.
    const auto add = [&t](const QString &motive, const QString &text) {
        t.keepMotivo(motive, text);
    };
    // Occurrence 19 does not use the motive columns: a single flag at column 295 answers it, and
    // whatever is not "A" is described as "D - Desprezado", with the flag itself kept as the
    // motive.
    if (code == 19) {
        const QString flag = line.at(295, 1);
        add(flag, flag == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                             : QStringLiteral("D - Desprezado"));
        return;
    }
    const TTucaTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
    // For these codes a zero in the first position is a motive with a description of its own and
    // goes to the table. For the others it means no motive and is recorded as "00 Sem Motivo".
    const bool alwaysFirst = code == 2 || code == 6 || code == 9 || code == 10 || code == 15
                             || code == 17;
    // Five motives of two characters, starting at columns 319, 321, 323, 325 and 327. Zeros after
    // the first position are unused places and leave no entry, whatever the code.
    for (int i = 0; i < 5; ++i) {
        const int start = 319 + 2 * i;
        // A blank motive that is not zero fails as not a number, so only a motive recorded
        // is cut out as text, once.
        const int motive = blanksAreZero
                               ? LayoutRules::codeOrZero(line, start, 2, "Motivo da ocorrência")
                               : line.integer(start, 2, "Motivo da ocorrência");
        if (i == 0 && !alwaysFirst && motive == 0) {
            add(QStringLiteral("00"), QStringLiteral("Sem Motivo"));
        } else if ((i == 0 && alwaysFirst) || motive != 0) {
            const QString text = Cnab::code2(line.field(start, 2));
            add(blanksAreZero && text.trimmed().isEmpty() ? QStringLiteral("00") : text,
                motiveDescription(tipo, motive));
        }
    }
}

// Converts a table text from UTF-8 once and then hands out the stored string, so thousands of
// titles with the same description share it. A null text gives a null string, which is how a
// missing description is passed on.
QString TTucaBancoClass::tableText(const char *text) const
{
    if (!text)
        return QString();
    auto found = m_tableTexts.constFind(text);
    if (found == m_tableTexts.constEnd())
        found = m_tableTexts.insert(text, QString::fromUtf8(text));
    return *found;
}

// Remembers just the last pair of type and code, which suits files where neighbouring titles
// repeat the same motive. The text is stored before the pair, so a lookup that throws does not
// leave the new pair beside the old text.
QString TTucaBancoClass::motiveDescription(TTucaTipoOcorrencia tipo, int codigo)
{
    if (int(tipo) != m_motivoLidoTipo || codigo != m_motivoLidoCodigo) {
        m_motivoLidoTexto = CodMotivoRejeicaoToDescricao(tipo, codigo);
        m_motivoLidoTipo = int(tipo);
        m_motivoLidoCodigo = codigo;
    }
    return m_motivoLidoTexto;
}

// Checks the account columns of the detail before it creates the title, so a line refused for its
// account adds nothing to the list. The first such line sets the group of columns that later ones
// must repeat character for character, blanks and check digits included.
TTucaTitulo &TTucaBancoClass::novoTitulo(const Cnab::ReturnLine &line) const
{
    // The columns that name the payee's account on this detail: the FEBRABAN group of agency,
    // account and their digits of a segment T, or the layout's CNAB 400 columns.
    Columns conta;
    if (reading240()) {
        // The group is 20 columns wide: agency 18 to 22, its digit 23, account 24 to 35, its digit
        // 36 and the joint digit 37. Other segments and short lines leave the columns unset, and
        // the comparison is skipped.
        if (line.length() >= 37 && line.charAt(8) == QLatin1Char('3')
            && line.charAt(14) == QLatin1Char('T'))
            conta = {18, 37};
    } else {
        conta = ContaNoDetalhe400;
    }
    if (conta.first > 0 && line.length() >= conta.last) {
        const QAnyStringView lida = line.field(conta.first, conta.last - conta.first + 1);
        if (!m_contaLida) {
            m_contaDoArquivo = lida.toString();
            m_contaLida = true;
            // A group left blank names nothing here: the header named the account.
            if (ContaNoSegmentoT240 && conta.first == 18
                && !m_contaDoArquivo.trimmed().isEmpty()) {
                // The mismatch is reported again through the line, so that the message is tied to
                // the place in the file where it was found.
                try {
                    checkAccount({.agencia = line.at(18, 5), .conta = line.at(24, 12)});
                } catch (const Error &e) {
                    line.fail(e.message());
                }
            }
        } else if (QAnyStringView::compare(lida, m_contaDoArquivo) != 0) {
            line.fail(QStringLiteral("a agência e a conta do beneficiário (posições %1 a %2) "
                                     "são \"%3\", e as da primeira linha de títulos, \"%4\": um "
                                     "retorno é de uma conta só. Nada foi lido.")
                          .arg(conta.first)
                          .arg(conta.last)
                          .arg(lida.toString(), m_contaDoArquivo));
        }
    }
    TTucaTitulo &t = *TucaBoleto()->CriarTituloNaLista();
    t.LinhaRetorno = line.number();
    return t;
}

// Sets the type that readMotives and readMotivesAt319 depend on. The type of a code is looked up
// once and kept in m_tipoLido, where a negative entry means not yet looked up; a code outside that
// array is looked up afresh. The code is also kept as the text read, since different codes may
// lead to one type.
void TTucaBancoClass::applyReturnOccurrence(TTucaTitulo &titulo, const Cnab::ReturnLine &line,
                                            int start, int width)
{
    const int code = line.integer(start, width, "Código de ocorrência");
    if (code >= 0 && code < int(m_tipoLido.size())) {
        if (m_tipoLido[size_t(code)] < 0)
            m_tipoLido[size_t(code)] = qint32(CodOcorrenciaToTipo(code));
        titulo.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia(m_tipoLido[size_t(code)]);
    } else {
        titulo.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(code);
    }
    titulo.OcorrenciaOriginal.keepCodeRead(Cnab::trimmedField(line.field(start, width)));
}

namespace {

// A text the title keeps as characters, as they lie on the line.
QAnyStringView keptChars(const Cnab::ReturnLine &line, const Cnab::SegmentT::Text &field)
{
    // The result is a view of the line's own characters and not a copy, so it must be used or
    // stored while the line is alive.
    const QAnyStringView text = line.field(field.start, field.width);
    switch (field.keep) {
    case Cnab::SegmentT::Keep::AsRead: return text;
    case Cnab::SegmentT::Keep::Trimmed: return Cnab::trimmedField(text);
    case Cnab::SegmentT::Keep::WithoutLeadingZeros: {
        return Cnab::trimmedField(text).visit([](auto v) -> QAnyStringView {
            // Zeros go without keeping a last one: "00012" gives "12" and "0000" gives an empty
            // text, which differs from how account fields are compared above.
            qsizetype i = 0;
            while (i < v.size() && v[i] == QLatin1Char('0'))
                ++i;
            return v.sliced(i);
        });
    }
    }
    return text;
}

} // namespace

// Fills a new title from a segment T, with the columns that vary by bank coming from the layout
// and the payer's columns fixed here. The occurrence has to be set before the motives are read,
// because their descriptions depend on its type.
TTucaTitulo &TTucaBancoClass::readSegmentT240(const Cnab::ReturnLine &line,
                                              const Cnab::SegmentT &layout)
{
    using Cnab::SegmentT;
    TTucaTitulo &t = novoTitulo(line);
    if (layout.seuNumero.width > 0)
        t.keepSeuNumero(keptChars(line, layout.seuNumero));
    const QAnyStringView documento = keptChars(line, layout.documento);
    t.keepNumeroDocumento(documento);
    // A layout without a column for seuNumero, marked by width 0, uses the document number for
    // both, trimmed here even if the document itself is kept as read.
    if (layout.seuNumero.width == 0)
        t.keepSeuNumero(Cnab::trimmedField(documento));
    // The carteira before the nosso número, whose size may depend on it.
    if (layout.carteira.width > 0)
        t.setCarteira(keptChars(line, layout.carteira));
    t.setVencimento(line.date(layout.vencimento, "ddmmyyyy"));
    t.setValorDocumento(line.cents(layout.valor, 15, "Valor do título"));
    if (layout.nossoNumeroDe)
        t.setNossoNumero(layout.nossoNumeroDe(line));
    else
        t.keepNossoNumero(keptChars(line, layout.nossoNumero));

    // The payer's texts kept as characters (read from few of the titles).
    if (layout.pagador == SegmentT::Payer::Name) {
        t.keepSacado(TTucaPessoa::pFisica, QAnyStringView(), line.field(149, 40));
    } else if (layout.pagador != SegmentT::Payer::None) {
        const QAnyStringView nome = Cnab::trimmedField(line.field(149, 40));
        // The payer's document is right-aligned and ends at column 148 in each case: 11 characters
        // from 138 for a CPF, 14 from 135 for a CNPJ, or the whole 15 from 134 for another kind
        // when the layout asks for it.
        switch (line.charAt(133).unicode()) {
        case '1':
            t.keepSacado(TTucaPessoa::pFisica, line.field(138, 11), nome);
            break;
        case '2':
            t.keepSacado(TTucaPessoa::pJuridica, line.field(135, 14), nome);
            break;
        default:
            t.keepSacado(TTucaPessoa::pOutras,
                         layout.pagador == SegmentT::Payer::DocumentOrOther
                             ? line.field(134, 15)
                             : QAnyStringView(),
                         nome);
            break;
        }
    }
    t.ValorDespesaCobranca = line.cents(layout.tarifa, 15, layout.tarifaLabel);
    applyReturnOccurrence(t, line, layout.ocorrencia);
    readMotives(t, line, layout.motivos);

    // A layout opts in by giving a nonzero bancoRecebedorZeros, the bank that zeros in columns 97
    // to 99 stand for. The fallback -1 for an unreadable number is not zero, so it is stored as it
    // is and not taken for that bank.
    if (layout.bancoRecebedorZeros != 0) {
        const int banco = line.integerOr(97, 3, -1);
        t.Liquidacao().Banco = banco == 0 ? layout.bancoRecebedorZeros : banco;
        t.Liquidacao().Agencia = line.at(100, 5);
        t.Liquidacao().Origem.clear();
    }
    return t;
}

// Reads pairs of characters from columns.start on and records the used ones with a description.
// With start 214 and count 5 the pairs would begin at 214, 216, 218, 220 and 222.
void TTucaBancoClass::readMotives(TTucaTitulo &titulo, const Cnab::ReturnLine &line,
                                  const Cnab::MotiveColumns &columns)
{
    using Cnab::MotiveColumns;
    for (int i = 0; i < columns.count; ++i) {
        const int at = columns.start + 2 * i;
        // Most columns are blank: looked at in place before any text is made of them.
        if (line.blank(at, 2))
            continue;
        const QAnyStringView coluna = line.field(at, 2);
        const QString motivo = Cnab::code2(coluna);
        const QString codigo = motivo.trimmed();
        const bool numero = Cnab::isNumber(codigo);
        // The two rules for unused places differ: BlankOrZero drops whatever reads as the number
        // 0, while BlankOr00 drops just the exact text "00".
        if (columns.unused == MotiveColumns::Unused::BlankOrZero && numero && codigo.toInt() == 0)
            continue;
        if (columns.unused == MotiveColumns::Unused::BlankOr00 && codigo == QLatin1String("00"))
            continue;
        const TTucaTipoOcorrencia tipo = titulo.OcorrenciaOriginal.Tipo;
        QString descricao;
        // The modes differ in how they treat a motive that is not a number: NumberOrOther gives it
        // a generic text, NumberOrZero describes it as motive 0, Number demands a number through
        // line.integer, and Text passes the characters to the overload for text codes, which has
        // no descriptions unless the layout supplies them.
        switch (columns.code) {
        case MotiveColumns::Code::NumberOrOther:
            descricao = numero ? motiveDescription(tipo, codigo.toInt())
                               : codigo + QStringLiteral(" - Outros Motivos");
            break;
        case MotiveColumns::Code::NumberOrZero:
            descricao = motiveDescription(tipo, numero ? codigo.toInt() : 0);
            break;
        case MotiveColumns::Code::Number:
            descricao = motiveDescription(tipo, line.integer(at, 2, "Motivo da ocorrência"));
            break;
        case MotiveColumns::Code::Text:
            descricao = CodMotivoRejeicaoToDescricao(tipo, codigo);
            break;
        }
        titulo.keepMotivo(columns.trimmed ? codigo : motivo, descricao);
    }
}

// Adds the motive of a segment W to a title already read. The occurrence that selects the
// description comes from this line, columns 16 and 17, and the title's own occurrence is left as
// it was.
void TTucaBancoClass::readSegmentW240(TTucaTitulo &titulo, const Cnab::ReturnLine &line,
                                      const char *motivoLabel)
{
    const TTucaTipoOcorrencia tipo =
        CodOcorrenciaToTipo(line.integer(16, 2, "Código de ocorrência"));
    const int motivo = line.integer(29, 2, motivoLabel);
    titulo.keepMotivo(Cnab::code2(line.field(29, 2)), CodMotivoRejeicaoToDescricao(tipo, motivo));
}

// Modulo is one object shared with the barcode digit calculation, so the formula and all three
// multipliers are assigned on each call; a value left over from the other calculation would change
// the digit.
int TTucaBancoClass::modulo10(const QString &digits)
{
    Modulo.FormulaDigito = TTucaCalcDigitoFormula::frModulo10;
    Modulo.MultiplicadorInicial = 1;
    Modulo.MultiplicadorFinal = 2;
    Modulo.MultiplicadorAtual = 2;
    Modulo.Documento = digits;
    Modulo.Calcular();
    return Modulo.DigitoFinal;
}

// Puts the check digit in fifth place: 4 digits, the digit, then the remaining 39, which makes 44.
// The length is checked first because one missing digit would shift the fields after it and still
// look like a barcode.
QString TTucaBancoClass::barcodeWithCheckDigit(const QString &codigoBarras43)
{
    if (codigoBarras43.size() != 43 || !Cnab::isNumber(codigoBarras43)) {
        throw Error(QStringLiteral("Não foi possível montar o código de barras do banco %1: "
                                   "\"%2\" deveria ter 43 dígitos.")
                        .arg(Nome, codigoBarras43));
    }
    return codigoBarras43.left(4) + CalcularDigitoCodigoBarras(codigoBarras43)
           + codigoBarras43.mid(4);
}

QString TTucaBancoClass::GetLocalPagamento()
{
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(Nome);
}

// Always four digits: an invalid date gives "0000", the base date gives 0 + 1000 = "1000", the
// next day "1001", and 8999 days after the base "9999", the last before the count starts over.
QString TTucaBancoClass::CalcularFatorVencimento(const QDate &vencimento)
{
    if (!vencimento.isValid())
        return QStringLiteral("0000");
    // The remainder keeps the sign of the difference, so dates before the base give 0.
    qint64 n = kFatorBase.daysTo(vencimento) % 9000 + 1000;
    // Keeps a minus sign out of the field: 1001 days before the base the sum is -1001 + 1000 = -1,
    // which becomes 0. The day before the base gives 999 and is not touched.
    if (n < 0)
        n = 0;
    return QString::number(n).rightJustified(4, '0');
}

QString TTucaBancoClass::CalcularDigitoCodigoBarras(const QString &codigoBarras43)
{
    Modulo.CalculoPadrao();
    Modulo.Documento = codigoBarras43;
    Modulo.Calcular();
    const int d = Modulo.DigitoFinal;
    // The barcode digit may not be 0 or have two figures, so a result outside 1 to 9, such as 0,
    // 10 or 11, is written as 1.
    return d >= 1 && d <= 9 ? QString::number(d) : QStringLiteral("1");
}

// Writes the interest as a whole number with the decimal point implied: 1.23 with two decimal
// places and width 5 gives "00123". A value too wide is refused, since cutting it would send a
// different amount to the bank.
QString TTucaBancoClass::FormatarMoraJurosRemessa(int width, const TTucaTitulo &titulo)
{
    const QString v =
        QString::number(Cnab::scaledHalfEven(titulo.ValorMoraJuros, CasasDecimaisMoraJuros));
    if (v.size() > width) {
        throw Error(QStringLiteral("O valor de juros do %1 não cabe nas %2 posições do campo.")
                        .arg(Cnab::recordOf(titulo))
                        .arg(width));
    }
    return v.rightJustified(width, '0');
}

QString TTucaBancoClass::CalcularDigitoVerificador(const TTucaTitulo &)
{
    return QString();
}

int TTucaBancoClass::CalcularTamMaximoNossoNumero(const QString &, const QString &,
                                                  const QString &)
{
    // Asks the selector, which reads the current layout, so a size adjusted through
    // setTamanhoMaximoNossoNum takes effect. The arguments matter just to layouts whose size
    // depends on them.
    return m_banco->TamanhoMaximoNossoNum();
}

QString TTucaBancoClass::TipoDescontoToString(TTucaTipoDesconto value)
{
    // The text is the enum's own number, so renumbering TTucaTipoDesconto would change what this
    // returns.
    return QString::number(int(value));
}

bool TTucaBancoClass::reading240() const
{
    return TucaBoleto()->LayoutRemessa == TTucaLayoutRemessa::c240;
}

Occurrences::Layers TTucaBancoClass::codigosRetornoLayout() const
{
    return reading240() ? Codigos.retorno240 : Codigos.retorno400;
}

// Finds the row behind both the description and the code of an occurrence, so the two agree. The
// tables are given from the most specific to the most general: the CNAB size in use, the common
// one, then the rows that serve for descriptions.
const Occurrences::Code *TTucaBancoClass::linhaDaOcorrencia(TTucaTipoOcorrencia tipo) const
{
    const std::initializer_list<Occurrences::Layers> tabelas = {
        codigosRetornoLayout(), Codigos.retornoComum, Codigos.somenteDescricao};
    const Occurrences::Code *row = Occurrences::byTipo(tabelas, tipo);
    // A bank with a catch-all code lends that code's row to types it does not list. The unknown
    // type is left out, so it stays without a row unless a table names it.
    if (!row && Codigos.codigoSemLinha != 0 && tipo != Codigos.codigoDesconhecido)
        row = Occurrences::byCode(tabelas, Codigos.codigoSemLinha);
    return row;
}

QString TTucaBancoClass::TipoOcorrenciaToDescricao(TTucaTipoOcorrencia tipo)
{
    const Occurrences::Code *row = linhaDaOcorrencia(tipo);
    return row ? tableText(row->descricao) : QString();
}

// Two different defaults: a layout with no return tables gives toRemessaRegistrar, while one that
// has tables but not this code gives its codigoDesconhecido. The rows meant for descriptions alone
// are not searched, so their codes are not recognised in a file.
TTucaTipoOcorrencia TTucaBancoClass::CodOcorrenciaToTipo(int codOcorrencia)
{
    if (Codigos.retorno400.empty() && Codigos.retorno240.empty() && Codigos.retornoComum.empty())
        return TTucaTipoOcorrencia::toRemessaRegistrar;
    const Occurrences::Code *row =
        Occurrences::byCode({codigosRetornoLayout(), Codigos.retornoComum}, codOcorrencia);
    return row ? row->tipo : Codigos.codigoDesconhecido;
}

QString TTucaBancoClass::TipoOCorrenciaToCod(TTucaTipoOcorrencia tipo)
{
    // An occurrence the bank does not report has no code (and no borrowed text), unless the
    // bank gives such occurrences a code of their own.
    const Occurrences::Code *row = linhaDaOcorrencia(tipo);
    return row ? Occurrences::codeText(row->code) : QString();
}

// The table of the CNAB size in use wins over the common one, so a layout can give a motive a
// different meaning in one size. A motive found in neither gets "Outros Motivos" if the layout
// asks for it, else a null text; a layout without motive tables gives null in both cases.
QString TTucaBancoClass::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo)
{
    if (Codigos.motivos400.empty() && Codigos.motivos240.empty() && Codigos.motivosComuns.empty())
        return QString();
    const char *text =
        Occurrences::findMotive(reading240() ? Codigos.motivos240 : Codigos.motivos400, tipo,
                                codMotivo);
    if (!text)
        text = Occurrences::findMotive(Codigos.motivosComuns, tipo, codMotivo);
    if (text || !Codigos.outrosMotivos)
        return tableText(text);
    return Occurrences::codeText(codMotivo) + QStringLiteral(" - Outros Motivos");
}

QString TTucaBancoClass::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia, const QString &)
{
    return QString();
}

// Searches the instructions table and not the one TipoOcorrenciaToCodRemessa uses, so the two are
// not guaranteed to be inverses. An unknown code falls back to registering the title.
TTucaTipoOcorrencia TTucaBancoClass::CodOcorrenciaToTipoRemessa(int codOcorrencia)
{
    const Occurrences::Code *row = Occurrences::byCode({Codigos.instrucoes}, codOcorrencia);
    return row ? row->tipo : TTucaTipoOcorrencia::toRemessaRegistrar;
}

QString TTucaBancoClass::TipoOcorrenciaToCodRemessa(TTucaTipoOcorrencia tipo)
{
    const Occurrences::Code *row = Occurrences::byTipo({Codigos.remessa}, tipo);
    // A type missing from the table is sent as code 1, so a new occurrence must be added to the
    // remittance table or it goes out as that code.
    return Occurrences::codeText(row ? row->code : 1);
}

QString TTucaBancoClass::MontarCodigoBarras(const TTucaTitulo &)
{
    return QString();
}

QString TTucaBancoClass::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.NossoNumero();
}

// Rearranges the 44 digits into the typed line of 47: three fields of 9, 10 and 10 digits, each
// followed by its own módulo 10 digit, then the barcode's check digit, then the 14 digits of
// due-date factor and value.
QString TTucaBancoClass::MontarLinhaDigitavel(const QString &codigoBarras, const TTucaTitulo &)
{
    const QString &b = codigoBarras;
    if (b.size() != 44 || !Cnab::isNumber(b)) {
        throw Error(QStringLiteral("Código de barras inválido: \"%1\" deveria ter 44 dígitos.")
                        .arg(b));
    }
    // Positions of the barcode count from 1 in the bank's rules; mid() counts from 0.
    const QString d1 = b.mid(0, 3) + '9' + b.mid(19, 5);
    const QString d2 = b.mid(24, 10);
    const QString d3 = b.mid(34, 10);
    auto field = [this](const QString &d) {
        // The dot goes after the fifth digit and the check digit at the end, and the digit is
        // worked out without the dot: nine digits give 5 + 4 + 1, ten give 5 + 5 + 1.
        return d.left(5) + '.' + d.mid(5) + QString::number(modulo10(d));
    };
    return field(d1) + ' ' + field(d2) + ' ' + field(d3) + ' ' + b.mid(4, 1) + ' '
           + b.mid(5, 14);
}

QString TTucaBancoClass::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    return QString();
}

QString TTucaBancoClass::MontarCampoCarteira(const TTucaTitulo &titulo)
{
    return titulo.Carteira();
}

// A bank without CNAB 400 stops here with an error; the title and trailer steps below do nothing,
// so the header is what keeps an empty remittance from being produced unnoticed.
void TTucaBancoClass::GerarRegistroHeader400(int, QStringList &)
{
    ErroNaoImplementado(QStringLiteral("GerarRemessa400"));
}

void TTucaBancoClass::GerarRegistroTransacao400(const TTucaTitulo &, QStringList &) {}

// Returns false to say that no bytes were produced, and leaves both outputs as they were.
bool TTucaBancoClass::writeTitle400Bytes(const TTucaTitulo &, QStringList &, QByteArray &)
{
    return false;
}

void TTucaBancoClass::GerarRegistroTrailler400(QStringList &) {}

// Called once the common fields of the record are filled and before it is written, so a layout may
// replace what was set as well as add to it.
void TTucaBancoClass::prepareHeader240(Cnab240::Record &) {}

void TTucaBancoClass::prepareTitle240(Cnab240::Record &) {}

using CollectionText::kCrLf;

// Starts the file and must come before its titles. The result is two records in one text, the file
// header and the batch header, joined by a line break with none at the end.
QString TTucaBancoClass::GerarRegistroHeader240(int numeroRemessa)
{
    if (!Remessa240)
        ErroNaoImplementado(QStringLiteral("GerarRemessa240"));
    // A new file: nothing of an earlier remittance counts in this one.
    m_batch240 = {};
    // Allows segmentsBefore240 to carry its count from title to title; it is switched off again
    // when the trailer clears the batch.
    m_batch240.writing = true;
    const TTucaBoleto *boleto = TucaBoleto();
    Cnab240::Record r{*this, cedente()};
    r.banco = QString::number(Numero);
    r.nomeBanco = Nome.toUpper();
    r.agora = boleto->now();
    r.numeroRemessa = numeroRemessa;
    r.versaoArquivo = LayoutVersaoArquivo;
    r.versaoLote = LayoutVersaoLote;
    r.homologacao = boleto->Homologacao;
    prepareHeader240(r);
    const QString text =
        Remessa240->arquivoHeader.write(r, QStringLiteral("header do arquivo")) + kCrLf
        + Remessa240->loteHeader.write(r, QStringLiteral("header do lote"));
    return Remessa240->capitals == Cnab240::Capitals::None ? text : Cnab::upperAscii(text);
}

// Tells how many segments precede this title in the batch, so its first one gets the next number.
// Running numbering uses the count written so far; otherwise the number follows from the title's
// place in the list, so a title generated alone gets the number it has in the full file.
int TTucaBancoClass::segmentsBefore240(const TTucaTitulo &titulo)
{
    const Cnab240::Remittance &remessa = *Remessa240;
    if (remessa.numbering == Cnab240::Numbering::Running)
        return m_batch240.segmentos;
    const TListadeBoletos &lista = TucaBoleto()->ListadeBoletos();
    // The title the last one written leaves next is found at once; any other is looked for.
    const int expected = m_batch240.nextIndex;
    const bool inOrder = expected >= 0 && expected < lista.Count()
                         && lista.Objects(expected) == &titulo;
    const int index = inOrder ? expected : lista.IndexOf(&titulo);
    const auto segmentsOf = [&](const TTucaTitulo &t) {
        // The conditions are tested on a record that has just the payee and the title, before
        // prepareTitle240. A segment's condition must rest on those alone, or this count and the
        // segments written would disagree.
        const Cnab240::Record r{*this, cedente(), &t};
        int n = 0;
        for (const Cnab240::Segment &s : remessa.segmentos)
            n += !s.when || s.when(r) ? 1 : 0;
        return n;
    };
    const bool fixed = std::none_of(remessa.segmentos.begin(), remessa.segmentos.end(),
                                    [](const Cnab240::Segment &s) { return s.when; });
    // A title outside the list is numbered as the first.
    int before = 0;
    if (index < 0) {
        before = 0;
    } else if (fixed) {
        // With no optional segments a multiplication is enough: three per title and index 4 give
        // 12, so the title starts at 13.
        before = index * int(remessa.segmentos.size());
    } else if (inOrder && m_batch240.writing && m_batch240.segmentsBeforeNext >= 0) {
        // Reuses the total carried from the title before. Without it, optional segments would have
        // to be counted again from the start of the list for each title.
        before = m_batch240.segmentsBeforeNext;
    } else {
        for (int i = 0; i < index; ++i)
            before += segmentsOf(*lista.Objects(i));
    }
    // These two serve as a shortcut alone. If the title is then refused and tried again, it no
    // longer matches nextIndex, so it is looked up and counted afresh. The value -1 means that no
    // count is carried.
    m_batch240.nextIndex = index < 0 ? 0 : index + 1;
    m_batch240.segmentsBeforeNext =
        index >= 0 && !fixed && m_batch240.writing ? before + segmentsOf(titulo) : -1;
    return before;
}

QString TTucaBancoClass::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    QString text;
    if (Remessa240)
        writeTitle240(titulo, &text, nullptr);
    return text;
}

void TTucaBancoClass::GerarRegistroTransacao240(const TTucaTitulo &titulo, QByteArray &out)
{
    if (Remessa240)
        writeTitle240(titulo, nullptr, &out);
}

// Writes one title as text or bytes; callers pass one of the two destinations and null for the
// other. Segments are separated by a line break, with none after the last. The batch position and
// totals come from m_batch240.
void TTucaBancoClass::writeTitle240(const TTucaTitulo &titulo, QString *text, QByteArray *bytes)
{
    const Cnab240::Remittance &remessa = *Remessa240;
    Cnab240::Record r{*this, cedente(), &titulo};
    // The bank's number as text, made once for the file's titles.
    if (m_batch240.banco.isEmpty())
        m_batch240.banco = QString::number(Numero);
    r.banco = m_batch240.banco;
    r.tituloNoLote = m_batch240.titulos + 1;
    r.versaoArquivo = LayoutVersaoArquivo;
    r.versaoLote = LayoutVersaoLote;
    const Occurrences::Code *movimento = Occurrences::byTipo(
        {remessa.movimentos, remessa.movimentosComuns}, titulo.OcorrenciaOriginal.Tipo);
    // A type found in neither the bank's nor the common table is sent as movement 1.
    r.movimento = Cnab::twoDigitText(movimento ? movimento->code : 1);
    prepareTitle240(r);

    // Built in full before the batch moves on, so a refused title changes nothing.
    const int first = segmentsBefore240(titulo);
    const bool capitals = remessa.capitals == Cnab240::Capitals::HeadersAndSegments;
    int written = 0;
    bool asBytes = bytes != nullptr;
    if (asBytes) {
        // Marks where this title begins in a buffer that may already hold others, so that a
        // failure or a change to text removes this title's bytes alone.
        const qsizetype at = bytes->size();
        int registro = first;
        try {
            for (const Cnab240::Segment &s : remessa.segmentos) {
                if (s.when && !s.when(r))
                    continue;
                r.registro = ++registro;
                if (written++ > 0) {
                    const qsizetype end = bytes->size();
                    bytes->resize(end + 2);
                    std::memcpy(bytes->data() + end, "\r\n", 2);
                }
                if (!s.layout.writeBytesInto(r, titulo, *bytes)) {
                    // A value the text must be made of first: the title is written as text.
                    bytes->truncate(at);
                    // The text pass starts from nothing: written returns to 0 and registro is
                    // taken from first again, so the segments already tried as bytes are not
                    // counted twice.
                    asBytes = false;
                    written = 0;
                    break;
                }
            }
        } catch (...) {
            bytes->truncate(at);
            throw;
        }
        // Covers just the bytes from this title on; the earlier ones were handled when they were
        // written.
        if (asBytes && capitals)
            Cnab::upperAsciiInBytes(bytes->data() + at, bytes->size() - at);
    }
    if (!asBytes) {
        QString own;
        QString &out = text ? *text : own;
        // 240 characters and a two-character line break for each possible segment, so the text
        // does not grow piece by piece.
        out.reserve(int(remessa.segmentos.size()) * 242);
        int registro = first;
        for (const Cnab240::Segment &s : remessa.segmentos) {
            if (s.when && !s.when(r))
                continue;
            r.registro = ++registro;
            if (written++ > 0)
                out.append(u"\r\n");
            s.layout.writeInto(r, titulo, out);
        }
        if (capitals)
            out = Cnab::upperAscii(std::move(out));
        if (bytes)
            bytes->append(Cp1252::encode(out));
    }
    // Reached when the whole title has been written, so the trailer counts what is in the file: a
    // title numbered 6 and 7 adds 2 segments, 1 title and its value once.
    m_batch240.segmentos += written;
    ++m_batch240.titulos;
    m_batch240.total += titulo.ValorDocumento();
}

// Closes the file and must come last. The totals are copied into the record before the batch is
// cleared, so a second call would report zeros. The number of entries is taken from the list
// passed in, not from the batch.
QString TTucaBancoClass::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    if (!Remessa240)
        return QString();
    Cnab240::Record r{*this, cedente()};
    r.banco = QString::number(Numero);
    r.entradas = int(aRemessa.size());
    r.segmentos = m_batch240.segmentos;
    r.titulos = m_batch240.titulos;
    r.total = m_batch240.total;
    m_batch240 = {};
    return Remessa240->loteTrailer.write(r, QStringLiteral("trailer do lote")) + kCrLf
           + Remessa240->arquivoTrailer.write(r, QStringLiteral("trailer do arquivo"));
}

void TTucaBancoClass::LerRetorno400(const Cnab::ReturnFile &)
{
    ErroNaoImplementado(QStringLiteral("LerRetorno400"));
}

void TTucaBancoClass::LerRetorno240(const Cnab::ReturnFile &)
{
    ErroNaoImplementado(QStringLiteral("LerRetorno240"));
}

// A name set by the user is taken as it is, even if the file exists. Otherwise the first free name
// of the day is chosen: on 5 March cb050301.rem, then cb050302.rem. Nothing is created here, so
// two calls before the file is written give the same name.
QString TTucaBancoClass::CalcularNomeArquivoRemessa()
{
    const TTucaBoleto *boleto = TucaBoleto();
    const QString dir = boleto->DirArqRemessa;
    auto inFolder = [&dir](const QString &name) {
        return dir.isEmpty() ? name : QDir(dir).filePath(name);
    };
    if (!boleto->NomeArqRemessa.isEmpty())
        return inFolder(boleto->NomeArqRemessa);
    const QString stem = QStringLiteral("cb") + Cnab::date(boleto->now().date(), "ddmm");
    // Two digits give 99 names a day; when all exist there is no name left to take.
    for (int s = 1; s <= 99; ++s) {
        const QString path = inFolder(stem + QString::number(s).rightJustified(2, '0')
                                      + QStringLiteral(".rem"));
        if (!QFileInfo::exists(path))
            return path;
    }
    throw Error(QStringLiteral("Não há nome livre para o arquivo de remessa de hoje: os "
                               "arquivos %1 a %2 já existem na pasta \"%3\". Informe o nome "
                               "do arquivo de remessa.")
                    .arg(stem + QStringLiteral("01.rem"), stem + QStringLiteral("99.rem"), dir));
}

// Either returns true or throws; there is no false result to handle. An empty document skips that
// comparison, and an empty account skips the agency as well.
bool TTucaBancoClass::ValidarDadosRetorno(const QString &aAgencia, const QString &aContaCedente,
                                          const QString &aCNPJCPF, bool aValidaCodCedente)
{
    const TTucaBoleto *boleto = TucaBoleto();
    if (boleto->LeCedenteRetorno)
        return true;
    const TTucaCedente &c = cedente();
    if (!aCNPJCPF.isEmpty() && aCNPJCPF != Cnab::digits(c.CNPJCPF())) {
        throw Error(QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do "
                                   "Cedente!")
                        .arg(aCNPJCPF));
    }
    if (aContaCedente.isEmpty())
        return true;
    bool matches = false;
    if (aValidaCodCedente) {
        // Compared as numbers, so zeros on the left do not matter: "00123" equals "123".
        matches = numberOr0(aAgencia) == numberOr0(Cnab::digits(c.Agencia()))
                  && numberOr0(aContaCedente) == numberOr0(Cnab::digits(c.CodigoCedente));
    } else {
        // Compared as text: the agency must match digit for digit, while the account is matched on
        // its last digits, as many as the file gives. "12345" from the file agrees with "0012345";
        // a file account longer than the payee's does not match.
        matches = aAgencia == Cnab::digits(c.Agencia())
                  && aContaCedente == Cnab::digits(c.Conta()).right(aContaCedente.size());
    }
    if (!matches) {
        throw Error(QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos "
                                   "dados do Cedente!")
                        .arg(aAgencia, aContaCedente));
    }
    return true;
}

void TTucaBancoClass::ErroNaoImplementado(const QString &label) const
{
    // Always throws, which is why callers go on afterwards as if the missing part were present,
    // such as the use of Remessa240 after the test in GerarRegistroHeader240.
    throw Error(QStringLiteral("Função %1 não implementada  para o banco %2").arg(label, Nome));
}
