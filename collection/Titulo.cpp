#include "collection/Titulo.h"

#include "collection/BoletoFCClass.h"
#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

bool isBusinessDay(const QDate &d)
{
    return d.dayOfWeek() <= 5;
}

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

QStringView keptByTheList(TTucaBoleto *boleto, QAnyStringView chars)
{
    return boleto->ListadeBoletos().keepText(chars);
}

} // namespace

void TTucaTituloTexto::make() const
{
    m_text = QString(reinterpret_cast<const QChar *>(m_kept), m_size);
    m_kept = nullptr;
}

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

void TTucaTitulo::keepMotivo(const QString &codigo, const QString &descricao)
{
    TListadeBoletos &lista = m_boleto->ListadeBoletos();
    // The motives of a title follow each other in the list's store while no other title's
    // come between them; otherwise they go to the title's own lists.
    if (m_motivosKept == 0 && m_motivos.isEmpty() && m_descricoesMotivos.isEmpty()) {
        m_motivosAt = lista.keepMotive(codigo, descricao);
        m_motivosKept = 1;
    } else if (m_motivosKept > 0 && m_motivosAt + m_motivosKept == lista.keptMotives()) {
        lista.keepMotive(codigo, descricao);
        ++m_motivosKept;
    } else {
        makeMotivos();
        m_motivos << codigo;
        m_descricoesMotivos << descricao;
    }
}

void TTucaTitulo::keepSacado(TTucaPessoa pessoa, QAnyStringView documento,
                             QAnyStringView nome)
{
    const bool semDocumento = documento.data() == nullptr;
    if (m_sacado.made() || m_sacadoKept || tituloTextIsUtf8(documento) || tituloTextIsUtf8(nome)
        || documento.size() >= kNoDocument || nome.size() >= kNoDocument) {
        // A payer already written, or texts not sliced from a line: written as they come.
        TTucaSacado &sacado = Sacado();
        sacado.Pessoa = pessoa;
        if (!semDocumento)
            sacado.CNPJCPF = documento.toString();
        sacado.NomeSacado = nome.toString();
        return;
    }
    m_sacadoKept = m_boleto->ListadeBoletos().keepTexts(documento, nome).utf16();
    m_sacadoDocumento = semDocumento ? kNoDocument : quint16(documento.size());
    m_sacadoNome = quint16(nome.size());
    m_sacadoPessoa = pessoa;
}

void TTucaTitulo::makeKeptSacado() const
{
    const char16_t *at = m_sacadoKept;
    m_sacadoKept = nullptr;
    TTucaSacado &sacado = m_sacado.get();
    sacado.Pessoa = m_sacadoPessoa;
    qsizetype nome = 0;
    if (m_sacadoDocumento != kNoDocument) {
        sacado.CNPJCPF = QString(reinterpret_cast<const QChar *>(at), m_sacadoDocumento);
        nome = m_sacadoDocumento;
    }
    sacado.NomeSacado = QString(reinterpret_cast<const QChar *>(at + nome), m_sacadoNome);
}

void TTucaTitulo::makeKeptMotivos() const
{
    const TListadeBoletos &lista = m_boleto->ListadeBoletos();
    m_motivos.reserve(m_motivos.size() + m_motivosKept);
    m_descricoesMotivos.reserve(m_descricoesMotivos.size() + m_motivosKept);
    for (quint32 i = 0; i < m_motivosKept; ++i) {
        const auto &[codigo, descricao] = lista.keptMotive(m_motivosAt + i);
        m_motivos << codigo;
        m_descricoesMotivos << descricao;
    }
    m_motivosKept = 0;
}

QString TTucaOcorrencia::Descricao() const
{
    const QString text =
        m_titulo->TucaBoleto()->Banco()->TipoOcorrenciaToDescricao(Tipo);
    if (text.isEmpty() && !codeRead().isEmpty())
        return codeRead() + QStringLiteral("-Ocorrência desconhecida");
    return text;
}

QString TTucaOcorrencia::CodigoBanco() const
{
    const QString code = m_titulo->TucaBoleto()->Banco()->TipoOCorrenciaToCod(Tipo);
    return code.isEmpty() ? codeRead() : code;
}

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
    if (value == m_dataProtesto)
        return;
    QDate d = value;
    if (d.isValid() && m_tipoDiasProtesto == TTucaTipoDiasIntrucao::diUteis && !isBusinessDay(d))
        d = nextBusinessDay(d);
    m_dataProtesto = d;
    m_diasDeProtesto = 0;
    AjustarDiasProtesto();
}

void TTucaTitulo::setDiasDeProtesto(int value)
{
    if (value == m_diasDeProtesto)
        return;
    m_diasDeProtesto = value;
    m_dataProtesto = QDate();
    AjustarDiasProtesto();
}

void TTucaTitulo::setTipoDiasProtesto(TTucaTipoDiasIntrucao value)
{
    if (value == m_tipoDiasProtesto)
        return;
    m_tipoDiasProtesto = value;
    if (m_diasDeProtesto > 0)
        m_dataProtesto = QDate();
    AjustarDiasProtesto();
}

void TTucaTitulo::AjustarDiasProtesto()
{
    if (!m_vencimento.isValid())
        return;
    const bool uteis = m_tipoDiasProtesto == TTucaTipoDiasIntrucao::diUteis;
    if (m_dataProtesto.isValid()) {
        if (!uteis) {
            m_diasDeProtesto = Cnab::daysBetween(m_vencimento, m_dataProtesto);
            return;
        }
        int days = 0;
        for (QDate d = m_vencimento.addDays(1); d <= m_dataProtesto; d = d.addDays(1)) {
            if (isBusinessDay(d))
                ++days;
        }
        m_diasDeProtesto = days;
    } else if (m_diasDeProtesto > 0) {
        if (!uteis) {
            m_dataProtesto = m_vencimento.addDays(m_diasDeProtesto);
            return;
        }
        QDate d = m_vencimento;
        for (int i = 0; i < m_diasDeProtesto; ++i)
            d = nextBusinessDay(d);
        m_dataProtesto = d;
    }
}

void TTucaTitulo::setNossoNumero(const QString &value)
{
    const QString digits = Cnab::digits(value);
    const int max = m_boleto->Banco()->CalcularTamMaximoNossoNumero(
        m_carteira, digits, m_boleto->Cedente()->Convenio);
    if (digits.size() > max)
        throw Error(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(max));
    m_nossoNumero.set(digits.rightJustified(max, '0'));
}

void TTucaTitulo::keepNossoNumero(QAnyStringView value)
{
    // The digits alone, as setNossoNumero keeps them, written where the list keeps its texts
    // and zero-filled there: the bank is asked the size with a text that only points at them
    // while it answers.
    constexpr qsizetype kRoom = 64;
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
    if (n == 0) {
        setNossoNumero(value.toString());
        return;
    }
    const int max = m_boleto->Banco()->CalcularTamMaximoNossoNumero(
        m_carteira, QString::fromRawData(reinterpret_cast<const QChar *>(room), n),
        m_boleto->Cedente()->Convenio);
    if (n > max)
        throw Error(QStringLiteral("Tamanho Máximo do Nosso Número é: %1").arg(max));
    if (max > kRoom) {
        m_nossoNumero.set(
            QString(reinterpret_cast<const QChar *>(room), n).rightJustified(max, '0'));
        return;
    }
    // The digits moved to the end of the field, zeros before them.
    const qsizetype zeros = max - n;
    for (qsizetype i = n; i-- > 0;)
        room[zeros + i] = room[i];
    for (qsizetype i = 0; i < zeros; ++i)
        room[i] = u'0';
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
    if (!digitsOnly || size <= 0 || size > qsizetype(std::size(chars)) || first == n
        || n - first > size) {
        setCarteira(value.toString());
        return;
    }
    char16_t fitted[16];
    std::fill(fitted, fitted + size, u'0');
    std::copy(chars + first, chars + n, fitted + (size - (n - first)));
    m_carteira = m_boleto->ListadeBoletos().shareText(QStringView(fitted, size));
}

void TTucaTitulo::setCodigoMora(const QString &value)
{
    if (value == m_codigoMora)
        return;
    if (value.isEmpty() || !m_boleto->Banco()->CodigosMoraAceitos().contains(value))
        throw Error(
            QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    m_codigoMora = value;
}

void TTucaTitulo::setCodigoGeracao(const QString &value)
{
    if (value == m_codigoGeracao)
        return;
    if (value.isEmpty() || !m_boleto->Banco()->CodigosGeracaoAceitos().contains(value))
        throw Error(QStringLiteral("Código de Geração Inválido!"));
    m_codigoGeracao = value;
}

void TTucaTitulo::setValorDocumento(Currency value)
{
    m_valorDocumento = Currency::fromRaw(Cnab::scaledHalfEven(value, 2) * 100);
}

bool TTucaTitulo::isBooklet() const
{
    const TTucaBoletoFCClass *printer = m_boleto->TucaBoletoFC();
    return printer && printer->LayOut == TTucaBolLayOut::lCarne;
}

void TTucaTitulo::setParcela(int value)
{
    if (value == m_parcela)
        return;
    if (isBooklet() && value > m_totalParcelas) {
        throw Error(QStringLiteral(
            "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    }
    m_parcela = value;
}

void TTucaTitulo::setTotalParcelas(int value)
{
    if (value == m_totalParcelas)
        return;
    if (isBooklet() && value < m_parcela) {
        throw Error(QStringLiteral(
            "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    }
    m_totalParcelas = value;
}

void TTucaTitulo::CarregaLogoEmp(QImage &pictureLogo) const
{
    if (!ArquivoLogoEmp().isEmpty() && QFileInfo::exists(ArquivoLogoEmp()))
        pictureLogo.load(ArquivoLogoEmp());
}
