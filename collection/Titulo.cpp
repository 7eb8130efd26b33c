/*
 * Applies the rules behind a title's writers and moves texts read from a return between the title
 * and the list of titles. The keepX methods leave characters or motives in the list's store and
 * record where they lie; makeKeptSacado and makeKeptMotivos turn them into the title's own parts
 * when those are first reached. The protest setters all end in AjustarDiasProtesto, which derives
 * days from date or date from days. Nosso número, carteira and the mora and geração codes are
 * sized or accepted by the bank that the boleto has selected at that moment, so bank and payee
 * must be in place first.
 */
#include "collection/Titulo.h"

#include "collection/BoletoFCClass.h"
#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

// QDate numbers Monday 1 to Sunday 7. Holidays are not considered, and an invalid date, whose
// dayOfWeek is 0, passes as a business day.
bool isBusinessDay(const QDate &d)
{
    return d.dayOfWeek() <= 5;
}

// The result is later than the date given, even when that is itself a business day: Thursday gives
// Friday; Friday, Saturday and Sunday give Monday.
QDate nextBusinessDay(QDate d)
{
    do {
        d = d.addDays(1);
    } while (!isBusinessDay(d));
    return d;
}

// Whether a text was given as UTF-8 (its size counts bytes, not characters).
bool tituloTextIsUtf8(QAnyStringView text)
{
    return text.visit(
        [](auto v) { return std::is_same_v<std::decay_t<decltype(v)>, QUtf8StringView>; });
}

// The view returned points into the list's store, which is what lets TTucaTituloTexto::keep hold
// it without a text of its own.
QStringView keptByTheList(TTucaBoleto *boleto, QAnyStringView chars)
{
    return boleto->ListadeBoletos().keepText(chars);
}

} // namespace

void TTucaOcorrencia::keepCodeRead(QAnyStringView code)
{
    m_codeRead.keep(keptByTheList(m_titulo->TucaBoleto(), code));
}

void TTucaTitulo::keepNumeroDocumento(QAnyStringView chars)
{
    m_numeroDocumento.keep(keptByTheList(m_boleto, chars));
}

void TTucaTitulo::keepSeuNumero(QAnyStringView chars)
{
    m_seuNumero.keep(keptByTheList(m_boleto, chars));
}

// A title remembers only the first position and the count of its motives, so they must be
// contiguous in the list's store. Once its own lists hold anything, later motives go there too,
// which keeps them in the order they were read.
void TTucaTitulo::keepMotivo(const QString &codigo, const QString &descricao)
{
    TListadeBoletos &lista = m_boleto->ListadeBoletos();
    // The motives of a title follow each other in the list's store while no other title's
    // come between them; otherwise they go to the title's own lists.
    const Motivos &proprios = std::as_const(m_motivos).get();
    if (m_motivosKept == 0 && proprios.codigos.isEmpty() && proprios.descricoes.isEmpty()) {
        m_motivosAt = lista.keepMotive(codigo, descricao);
        m_motivosKept = 1;
    } else if (m_motivosKept > 0 && m_motivosAt + m_motivosKept == lista.keptMotives()) {
        // With m_motivosAt 5 and two kept, the run is unbroken while the store holds 7 motives,
        // and this one lands at position 7. A store of 8 means another title has added one.
        lista.keepMotive(codigo, descricao);
        ++m_motivosKept;
    } else {
        // Motives already kept are copied out first, so that the new one is appended after them.
        makeMotivos();
        Motivos &motivos = m_motivos.get();
        motivos.codigos << codigo;
        motivos.descricoes << descricao;
    }
}

void TTucaTitulo::keepSacado(TTucaPessoa pessoa, QAnyStringView documento,
                             QAnyStringView nome)
{
    // Null and empty differ here: null means the return gave no document, empty is stored as an
    // empty document.
    const bool semDocumento = documento.data() == nullptr;
    // Both lengths are held in 16 bits and 0xFFFF is the mark for no document, so a text of 65535
    // characters or more cannot be kept this way.
    if (m_sacado.made() || m_sacadoKept || tituloTextIsUtf8(documento) || tituloTextIsUtf8(nome)
        || documento.size() >= kNoDocument || nome.size() >= kNoDocument) {
        // A payer already written, or texts not sliced from a line: written as they come.
        TTucaSacado &sacado = Sacado();
        sacado.Pessoa = pessoa;
        // Sacado() has already made any payer kept earlier, so without a new document the earlier
        // one stays.
        if (!semDocumento)
            sacado.CNPJCPF = documento.toString();
        sacado.NomeSacado = nome.toString();
        return;
    }
    // The two texts lie end to end with no separator; the lengths stored below are what splits
    // them again.
    m_sacadoKept = m_boleto->ListadeBoletos().keepTexts(documento, nome).utf16();
    m_sacadoDocumento = semDocumento ? kNoDocument : quint16(documento.size());
    m_sacadoNome = quint16(nome.size());
    m_sacadoPessoa = pessoa;
}

// Const because reading the payer triggers it; the members it changes are mutable. Clearing
// m_sacadoKept makes later calls of makeSacado do nothing.
void TTucaTitulo::makeKeptSacado() const
{
    const char16_t *at = m_sacadoKept;
    m_sacadoKept = nullptr;
    TTucaSacado &sacado = m_sacado.get();
    sacado.Pessoa = m_sacadoPessoa;
    qsizetype nome = 0;
    if (m_sacadoDocumento != kNoDocument) {
        sacado.CNPJCPF = QString(reinterpret_cast<const QChar *>(at), m_sacadoDocumento);
        // With a document of 11 characters the name starts at offset 11; with none it starts at 0.
        nome = m_sacadoDocumento;
    }
    sacado.NomeSacado = QString(reinterpret_cast<const QChar *>(at + nome), m_sacadoNome);
}

void TTucaTitulo::makeKeptMotivos() const
{
    const TListadeBoletos &lista = m_boleto->ListadeBoletos();
    Motivos &motivos = m_motivos.get();
    motivos.codigos.reserve(motivos.codigos.size() + m_motivosKept);
    motivos.descricoes.reserve(motivos.descricoes.size() + m_motivosKept);
    for (quint32 i = 0; i < m_motivosKept; ++i) {
        const auto &[codigo, descricao] = lista.keptMotive(m_motivosAt + i);
        motivos.codigos << codigo;
        motivos.descricoes << descricao;
    }
    // Zero marks the motives as moved. Without it the next access would append them again.
    m_motivosKept = 0;
}

QString TTucaOcorrencia::Descricao() const
{
    const QString text =
        m_titulo->TucaBoleto()->Banco()->TipoOcorrenciaToDescricao(Tipo);
    // For a code read as "99" that the bank has no text for, this gives "99-Ocorrência
    // desconhecida". With no code read either, the description is empty.
    if (text.isEmpty() && !codeRead().isEmpty())
        return codeRead() + QStringLiteral("-Ocorrência desconhecida");
    return text;
}

QString TTucaOcorrencia::CodigoBanco() const
{
    const QString code = m_titulo->TucaBoleto()->Banco()->TipoOCorrenciaToCod(Tipo);
    return code.isEmpty() ? codeRead() : code;
}

// Bank, clock and payee are read once, here. Selecting another bank or changing the payee
// afterwards does not alter these values in titles already made.
TTucaTitulo::TTucaTitulo(TTucaBoleto *owner) : m_boleto(owner)
{
    LocalPagamento = owner->Banco()->LocalPagamento();
    DataProcessamento = owner->now();
    const TTucaCedente *cedente = owner->Cedente();
    CarteiraEnvio = cedente->ResponEmissao == TTucaResponEmissao::tbCliEmite
                        ? TTucaCarteiraEnvio::tceCedente
                        : TTucaCarteiraEnvio::tceBanco;
    CaracTitulo = cedente->CaracTitulo;
}

void TTucaTitulo::setVencimento(const QDate &value)
{
    if (value == m_vencimento)
        return;
    m_vencimento = value;
    AjustarDiasProtesto();
}

void TTucaTitulo::setDataProtesto(const QDate &value)
{
    // Compared through frio(), which only reads, so writing the value already held does not make
    // the part.
    if (value == frio().DataProtesto)
        return;
    Frio &f = m_frio.get();
    QDate d = value;
    // In business days a date on a weekend moves forward, so Saturday is stored as Monday.
    if (d.isValid() && f.TipoDiasProtesto == TTucaTipoDiasIntrucao::diUteis && !isBusinessDay(d))
        d = nextBusinessDay(d);
    f.DataProtesto = d;
    // Days are cleared so that they follow from the date; they stay 0 while there is no due date.
    f.DiasDeProtesto = 0;
    AjustarDiasProtesto();
}

void TTucaTitulo::setDiasDeProtesto(int value)
{
    if (value == frio().DiasDeProtesto)
        return;
    Frio &f = m_frio.get();
    f.DiasDeProtesto = value;
    // A valid date would win over the days in AjustarDiasProtesto, so it is dropped and computed
    // again from them.
    f.DataProtesto = QDate();
    AjustarDiasProtesto();
}

void TTucaTitulo::setTipoDiasProtesto(TTucaTipoDiasIntrucao value)
{
    if (value == frio().TipoDiasProtesto)
        return;
    Frio &f = m_frio.get();
    f.TipoDiasProtesto = value;
    // When days are set, they are kept and the date is worked out again under the new kind of day.
    // Otherwise the date stays and the days are counted from it.
    if (f.DiasDeProtesto > 0)
        f.DataProtesto = QDate();
    AjustarDiasProtesto();
}

void TTucaTitulo::AjustarDiasProtesto()
{
    // Without a protest date or days there is nothing to keep consistent (and the part of the
    // title that holds them is not made for it).
    if (!m_vencimento.isValid() || (!frio().DataProtesto.isValid() && frio().DiasDeProtesto <= 0))
        return;
    Frio &f = m_frio.get();
    const bool uteis = f.TipoDiasProtesto == TTucaTipoDiasIntrucao::diUteis;
    // The date has precedence: when the due date changes and a protest date exists, that date
    // stays and the days are recounted.
    if (f.DataProtesto.isValid()) {
        if (!uteis) {
            f.DiasDeProtesto = Cnab::daysBetween(m_vencimento, f.DataProtesto);
            return;
        }
        // The due date itself is not counted: due on Friday with protest on Tuesday gives 2,
        // Monday and Tuesday. A protest date on or before the due date gives 0.
        int days = 0;
        for (QDate d = m_vencimento.addDays(1); d <= f.DataProtesto; d = d.addDays(1)) {
            if (isBusinessDay(d))
                ++days;
        }
        f.DiasDeProtesto = days;
    } else if (f.DiasDeProtesto > 0) {
        if (!uteis) {
            f.DataProtesto = m_vencimento.addDays(f.DiasDeProtesto);
            return;
        }
        // The inverse of the count above: 2 days from a Friday reach Tuesday.
        QDate d = m_vencimento;
        for (int i = 0; i < f.DiasDeProtesto; ++i)
            d = nextBusinessDay(d);
        f.DataProtesto = d;
    }
}

namespace {

// A nosso número read from a return is digits, blanks around them allowed: a letter, a sign or
// a control character among them would leave another number (another customer's title) once
// the digits alone are kept. In a field that holds the number zero-filled (`campoExato`) every
// position is a digit of it: a blank after the digits stands where the last digit was, and the
// digits before it would be read as another number.
template <class View>
bool nossoNumeroLegivel(View v, bool campoExato)
{
    const auto at = [&v](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<View, QStringView>)
            return v[i].unicode();
        else
            return char16_t(quint8(v[i]));
    };
    qsizetype inicio = 0, fim = v.size();
    while (inicio < fim && at(inicio) == u' ')
        ++inicio;
    while (fim > inicio && at(fim - 1) == u' ')
        --fim;
    // In an exact field "00123 " is refused while " 00123" passes. A field of blanks alone leaves
    // fim equal to inicio and is accepted as having no number.
    if (campoExato && fim > inicio && fim < v.size())
        return false;
    for (qsizetype i = inicio; i < fim; ++i) {
        if (at(i) < u'0' || at(i) > u'9')
            return false;
    }
    return true;
}

} // namespace

void TTucaTitulo::checkNossoNumeroRead(QAnyStringView value) const
{
    // Numbers not read from a file may carry punctuation, since only their digits are used. A
    // return reader must therefore set LinhaRetorno before it hands over the number.
    if (LinhaRetorno <= 0)
        return;
    const TTucaBanco *banco = m_boleto->Banco();
    const bool campoExato = m_boleto->LayoutRemessa == TTucaLayoutRemessa::c400
                            && banco->NossoNumeroNumerico400()
                            && value.size() <= banco->TamanhoMaximoNossoNum();
    const bool legivel = value.visit([campoExato](auto v) {
        using View = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<View, QStringView>)
            return nossoNumeroLegivel(QStringView(v), campoExato);
        else if constexpr (std::is_same_v<View, QLatin1StringView>)
            return nossoNumeroLegivel(QByteArrayView(v.data(), v.size()), campoExato);
        else
            return nossoNumeroLegivel(QStringView(v.toString()), campoExato);
    });
    if (legivel)
        return;
    // A control character is shown as "?": the message is read, not parsed.
    QString lido = value.toString();
    for (QChar &c : lido) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    }
    throw Error(QStringLiteral("Linha %1 do arquivo de retorno: Nosso número não é um número: "
                               "\"%2\".")
                    .arg(LinhaRetorno)
                    .arg(lido));
}

void TTucaTitulo::setNossoNumero(const QString &value)
{
    checkNossoNumeroRead(value);
    const QString digits = Cnab::digits(value);
    const int max = m_boleto->Banco()->CalcularTamMaximoNossoNumero(
        m_carteira, digits, m_boleto->Cedente()->Convenio);
    // Thrown before anything is stored, so the title keeps its previous number.
    if (digits.size() > max)
        throw Error(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(max));
    // With a maximum of 8, "1234" becomes "00001234"; a text without digits becomes eight zeros.
    m_nossoNumero.set(digits.rightJustified(max, '0'));
}

void TTucaTitulo::keepNossoNumero(QAnyStringView value)
{
    // The digits alone, as setNossoNumero keeps them, written where the list keeps its texts
    // and zero-filled there: the bank is asked the size with a text that only points at them
    // while it answers.
    constexpr qsizetype kRoom = 64;
    checkNossoNumeroRead(value);
    if (value.size() > kRoom || tituloTextIsUtf8(value)) {
        setNossoNumero(value.toString());
        return;
    }
    TListadeBoletos &lista = m_boleto->ListadeBoletos();
    char16_t *room = lista.keepRoom(kRoom);
    qsizetype n = 0;
    value.visit([&](auto v) {
        using View = std::decay_t<decltype(v)>;
        if constexpr (!std::is_same_v<View, QUtf8StringView>) {
            for (qsizetype i = 0; i < v.size(); ++i) {
                const char16_t c = char16_t(v[i].unicode());
                if (c >= u'0' && c <= u'9')
                    room[n++] = c;
            }
        }
    });
    // No digit was written, so the room is left unused and setNossoNumero stores the zeros.
    if (n == 0) {
        setNossoNumero(value.toString());
        return;
    }
    const int max = m_boleto->Banco()->CalcularTamMaximoNossoNumero(
        m_carteira, QString::fromRawData(reinterpret_cast<const QChar *>(room), n),
        m_boleto->Cedente()->Convenio);
    if (n > max)
        throw Error(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(max));
    // The padded number would not fit in the room asked for, so the title gets a text of its own.
    if (max > kRoom) {
        m_nossoNumero.set(
            QString(reinterpret_cast<const QChar *>(room), n).rightJustified(max, '0'));
        return;
    }
    // The digits moved to the end of the field, zeros before them.
    const qsizetype zeros = max - n;
    // Source and target overlap, so the last digit moves first. With 5 digits in a field of 8,
    // room[4] goes to room[7] and room[0] to room[3]; going upwards, the first move would
    // overwrite the fourth digit before it was copied.
    for (qsizetype i = n; i-- > 0;)
        room[zeros + i] = room[i];
    for (qsizetype i = 0; i < zeros; ++i)
        room[i] = u'0';
    // Only now is the room claimed in the list, at the full padded length.
    m_nossoNumero.keep(lista.keepWritten(max));
}

void TTucaTitulo::setCarteira(const QString &value)
{
    if (value == m_carteira)
        return;
    const TTucaBanco *banco = m_boleto->Banco();
    m_carteira = Cnab::fitNumber(value, banco->TamanhoCarteira(), QStringLiteral("Carteira"),
                                 banco->Nome());
}

// A shortcut for the common case; whatever it cannot fit itself goes to the other overload.
void TTucaTitulo::setCarteira(QAnyStringView value)
{
    // Digits alone, as returns give the carteira: fitted to the bank's size where it lies on
    // the line, and the same text as the title before shared, not made again.
    const int size = m_boleto->Banco()->TamanhoCarteira();
    char16_t chars[16];
    const qsizetype n = value.size();
    bool digitsOnly = n > 0 && n <= qsizetype(std::size(chars));
    value.visit([&](auto v) {
        using View = std::decay_t<decltype(v)>;
        for (qsizetype i = 0; digitsOnly && i < n; ++i) {
            if constexpr (std::is_same_v<View, QStringView>)
                chars[i] = v[i].unicode();
            else
                chars[i] = char16_t(quint8(v.data()[i]));
            digitsOnly = chars[i] >= u'0' && chars[i] <= u'9';
        }
    });
    qsizetype first = 0;
    while (digitsOnly && first < n && chars[first] == u'0')
        ++first;
    // Zeros alone, a number longer than the bank's size, or a size beyond the 16-character buffers
    // are left to Cnab::fitNumber.
    if (!digitsOnly || size <= 0 || size > qsizetype(std::size(chars)) || first == n
        || n - first > size) {
        setCarteira(value.toString());
        return;
    }
    char16_t fitted[16];
    std::fill(fitted, fitted + size, u'0');
    // Leading zeros are dropped before fitting: "009" with size 2 has first = 2, and its "9" is
    // written at position 1, giving "09".
    std::copy(chars + first, chars + n, fitted + (size - (n - first)));
    m_carteira = m_boleto->ListadeBoletos().shareText(QStringView(fitted, size));
}

void TTucaTitulo::setCodigoMora(const QString &value)
{
    if (value == frio().CodigoMora)
        return;
    // An empty code is refused once another is set; before that it equals the stored value and has
    // returned above.
    if (value.isEmpty() || !m_boleto->Banco()->CodigosMoraAceitos().contains(value))
        throw Error(
            QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    m_frio.get().CodigoMora = value;
}

void TTucaTitulo::setCodigoGeracao(const QString &value)
{
    // The initial "2" counts as the present value, so writing it returns without asking the bank.
    if (value == frio().CodigoGeracao)
        return;
    if (value.isEmpty() || !m_boleto->Banco()->CodigosGeracaoAceitos().contains(value))
        throw Error(QStringLiteral("Código de Geração Inválido!"));
    m_frio.get().CodigoGeracao = value;
}

void TTucaTitulo::setValorDocumento(Currency value)
{
    // Rounds to cents, then scales back to the raw unit: 10.125 becomes 1012 cents and raw 101200.
    m_valorDocumento = Currency::fromRaw(Cnab::scaledHalfEven(value, 2) * 100);
}

// Without a printer component the title is not a booklet, and the installment limits are not
// applied.
bool TTucaTitulo::isBooklet() const
{
    const TTucaBoletoFCClass *printer = m_boleto->TucaBoletoFC();
    return printer && printer->LayOut == TTucaBolLayOut::lCarne;
}

void TTucaTitulo::setParcela(int value)
{
    if (value == frio().Parcela)
        return;
    // The total starts at 0, so in a booklet even installment 1 is refused until the total is
    // written.
    if (isBooklet() && value > frio().TotalParcelas) {
        throw Error(QStringLiteral(
            "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    }
    m_frio.get().Parcela = value;
}

void TTucaTitulo::setTotalParcelas(int value)
{
    if (value == frio().TotalParcelas)
        return;
    // The same limit from the other side: with installment 3 set, a total of 2 is refused and 3 is
    // accepted.
    if (isBooklet() && value < frio().Parcela) {
        throw Error(QStringLiteral(
            "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    }
    m_frio.get().TotalParcelas = value;
}

void TTucaTitulo::CarregaLogoEmp(QImage &pictureLogo) const
{
    // In this const method ArquivoLogoEmp() is the reading accessor, so looking for a logo does
    // not make the part that holds the path.
    if (!ArquivoLogoEmp().isEmpty() && QFileInfo::exists(ArquivoLogoEmp()))
        pictureLogo.load(ArquivoLogoEmp());
}
