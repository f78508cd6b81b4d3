#include "net/site_config.h"

#include <QFile>
#include <QUrl>

namespace lumorra {

namespace {

struct RoleEntry {
    const char* role;
    const char* samplePrefix;   // where the bundled sample sites serve it
};

const RoleEntry kRoles[] = {
    {role::CloudDiskSearch, "/clouddisk"},
    {role::EmuleIndexSite, "/emule-index"},
    {role::EmuleSearchSite, "/emule-search"},
    {role::TorrentIndexSite, "/torrent-index"},
    {role::TorrentRssSite, "/torrent-rss"},
    {role::MagnetSiteA, "/magnet-a"},
    {role::MagnetSiteB, "/magnet-b"},
    {role::FilmResourceSite, "/film-resource"},
    {role::BtBoardSite, "/bt-board"},
    {role::FilmListSite, "/film-list"},
    {role::QvodFilmSite, "/qvod-film"},
    {role::QvodSearchSite, "/qvod-search"},
    {role::TorrentTagSite, "/torrent-tag"},
    {role::OnDemandService, "/ondemand"},
    {role::LiveChannelHost, "/live"},
    {role::ForumAddressPage, "/forum"},
    {role::VendorEndpoint, "/vendor"},
    {role::MakerHomePage, "/maker"},
    {role::ShareEndpoint, "/share"},
};

const QString kTimeoutKey = QStringLiteral("FetchTimeoutSeconds");
const QString kSitesSection = QStringLiteral("sites");
const QString kMailSection = QStringLiteral("mail");

// The keys of [mail], as the program spells them.
const char* const kMailKeys[]
    = {"Host", "Port", "Security", "User", "Password", "From", "To", "CaFile", "TimeoutSeconds"};

// A key that may well name a password, whatever its spelling or section
// ("SmtpPassword", "Passwd", "pwd", "密码"): its value is never quoted.
bool looksLikePassword(const QString& key)
{
    return key.contains(QStringLiteral("pass"), Qt::CaseInsensitive)
        || key.contains(QStringLiteral("pwd"), Qt::CaseInsensitive)
        || key.contains(QStringLiteral("secret"), Qt::CaseInsensitive)
        || key.contains(QStringLiteral("密码"));
}

// What a report may quote of a line; empty when it quotes nothing. Reports
// go to a terminal and into logs: no value of [mail] (the account lives
// there) and no value of a password-like key anywhere. A line without '='
// cannot be split into key and value ("Password secret"), so in [mail], or
// when it mentions a password, it is not quoted at all.
QString quotable(const QString& line, bool inMail)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return inMail || looksLikePassword(line) ? QString() : line;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    const bool nothingToHide = value.isEmpty();
    // "http://user:secret@host/…" carries a password of its own.
    const bool addressWithPassword = !QUrl(value, QUrl::TolerantMode).password().isEmpty();
    if (!nothingToHide && (inMail || looksLikePassword(key) || addressWithPassword))
        return key + QStringLiteral("=…");
    return line;
}

// A header that lacks its ']' is quoted only while it reads as a section
// name ("[mail", "[sites "); anything more may be a key and its value.
QString quotableHeader(const QString& line)
{
    for (QChar c : QStringView(line).mid(1)) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.' && c != u' ')
            return QString();
    }
    return looksLikePassword(line) ? QString() : line;
}

QString canonicalMailKey(const QString& key)
{
    for (const char* k : kMailKeys) {
        const QString name = QString::fromLatin1(k);
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

// Why `address` cannot stand as a mail address in an envelope and a header;
// empty when it can. Kept strict: one '@', no blanks, no characters that
// would end or split a header or an SMTP command.
QString mailAddressFault(const QString& address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at != address.lastIndexOf(u'@') || at == address.size() - 1)
        return QStringLiteral("not a mail address (name@host)");
    for (QChar c : address) {
        if (c.isSpace() || c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u',' || c == u'"'
            || c == u'(' || c == u')' || c == u';' || c == u'\\')
            return QStringLiteral("a mail address cannot hold blanks or <>,;\"()\\");
    }
    return QString();
}

QString mailHostFault(const QString& host)
{
    for (QChar c : host) {
        if (c.isSpace() || c == u'/' || c == u'@' || c.unicode() < 0x20)
            return QStringLiteral("Host is a server name or address alone, without scheme, "
                                  "account or path");
    }
    return QString();
}

QString withoutTrailingSlashes(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

// The role name as the program spells it, for a key written in any ASCII
// case; empty when the key is no role.
QString canonicalRole(const QString& key)
{
    for (const RoleEntry& r : kRoles) {
        const QString name = QString::fromLatin1(r.role);
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

// Why `url` cannot serve as a base URL; empty when it can.
QString baseUrlFault(const QString& url)
{
    const QUrl u(url, QUrl::TolerantMode);
    if (!u.isValid())
        return QStringLiteral("not a valid URL");
    const QString scheme = u.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return QStringLiteral("not an http or https URL");
    if (u.host().isEmpty())
        return QStringLiteral("the URL names no host");
    // Paths are appended to the base, so a query or fragment would swallow them.
    if (u.hasQuery() || u.hasFragment())
        return QStringLiteral("a base URL cannot carry a query or fragment");
    return QString();
}

} // namespace

MailTransport MailSettings::transport() const
{
    switch (security) {
    case MailSecurity::Tls: return MailTransport::ImplicitTls;
    case MailSecurity::StartTls: return MailTransport::StartTlsRequired;
    case MailSecurity::None: return MailTransport::Plain;
    case MailSecurity::Default: break;
    }
    if (port == 465)
        return MailTransport::ImplicitTls;
    return user.isEmpty() ? MailTransport::StartTlsIfOffered : MailTransport::StartTlsRequired;
}

QStringList SiteConfig::roles()
{
    QStringList out;
    for (const RoleEntry& r : kRoles)
        out << QString::fromLatin1(r.role);
    return out;
}

QString SiteConfig::samplePrefix(const QString& role)
{
    for (const RoleEntry& r : kRoles)
        if (role == QLatin1String(r.role))
            return QString::fromLatin1(r.samplePrefix);
    return QString();
}

SiteConfig& SiteConfig::current()
{
    static SiteConfig config;
    return config;
}

QString SiteConfig::base(const QString& role) const
{
    return m_bases.value(role);
}

void SiteConfig::setBase(const QString& role, const QString& url)
{
    m_bases.insert(role, withoutTrailingSlashes(url.trimmed()));
}

void SiteConfig::pointAllAt(const QString& serverBase)
{
    const QString server = withoutTrailingSlashes(serverBase.trimmed());
    for (const QString& r : roles()) {
        setBase(r, server + samplePrefix(r));
    }
}

QStringList SiteConfig::unsetRoles() const
{
    QStringList out;
    for (const QString& r : roles()) {
        if (base(r).isEmpty())
            out << r;
    }
    return out;
}

QString SiteConfig::setMailValue(const QString& key, const QString& value)
{
    if (key == u"Host") {
        const QString fault = mailHostFault(value);
        if (fault.isEmpty())
            m_mail.host = value;
        return fault;
    }
    if (key == u"Port" || key == u"TimeoutSeconds") {
        bool ok = false;
        const int number = value.toInt(&ok);
        if (key == u"Port") {
            if (!ok || number < 1 || number > 65535)
                return QStringLiteral("Port must be a whole number from 1 to 65535");
            m_mail.port = number;
        } else {
            if (!ok || number < 1 || number > 86400)
                return QStringLiteral("TimeoutSeconds must be a whole number of seconds from 1 to 86400");
            m_mail.timeoutMs = number * 1000;
        }
        return QString();
    }
    if (key == u"Security") {
        const QString word = value.toLower();
        if (word == u"starttls")
            m_mail.security = MailSecurity::StartTls;
        else if (word == u"tls")
            m_mail.security = MailSecurity::Tls;
        else if (word == u"none")
            m_mail.security = MailSecurity::None;
        else // the safe default stays in force
            return QStringLiteral("Security must be starttls, tls or none");
        return QString();
    }
    if (key == u"From" || key == u"To") {
        const QString fault = mailAddressFault(value);
        if (fault.isEmpty())
            (key == u"From" ? m_mail.from : m_mail.to) = value;
        return fault;
    }
    if (key == u"User")
        m_mail.user = value;
    else if (key == u"Password")
        m_mail.password = value;
    else if (key == u"CaFile")
        m_mail.caFile = value;
    return QString();
}

SiteConfig SiteConfig::parse(const QByteArray& utf8, QStringList* problems)
{
    SiteConfig config;
    // `shown` comes from quotable(): empty when the line is not to be quoted.
    auto report = [problems](int lineNo, const QString& shown, const QString& why) {
        if (!problems)
            return;
        if (shown.isEmpty())
            problems->append(QStringLiteral("line %1: %2 (the line is not repeated: it may hold "
                                            "a password)")
                                 .arg(lineNo)
                                 .arg(why));
        else
            problems->append(QStringLiteral("line %1: \"%2\": %3").arg(lineNo).arg(shown, why));
    };

    QByteArray data = utf8;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QString text = QString::fromUtf8(data);

    // BrokenHeader: below a header that could not be read. Whatever section
    // was meant, its lines must not land in the one above (a "[mail" typo
    // would hand the account's lines to [sites]).
    enum class Where { BeforeAnySection, Sites, Mail, OtherSection, BrokenHeader };
    Where where = Where::BeforeAnySection;
    QMap<QString, int> seenAt;   // key -> line that set it

    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;

        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) {
                report(lineNo, quotableHeader(line),
                    QStringLiteral("a section header must end with ']'; the lines below it "
                                   "up to the next header are skipped"));
                where = Where::BrokenHeader;
                continue;
            }
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (name.compare(kSitesSection, Qt::CaseInsensitive) == 0)
                where = Where::Sites;
            else if (name.compare(kMailSection, Qt::CaseInsensitive) == 0)
                where = Where::Mail;
            else
                where = Where::OtherSection;
            continue;
        }

        if (where == Where::OtherSection || where == Where::BrokenHeader)
            continue;
        const QString shown = quotable(line, where == Where::Mail);
        if (where == Where::BeforeAnySection) {
            report(lineNo, shown, QStringLiteral("outside the [sites] section, ignored"));
            continue;
        }

        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            report(lineNo, shown, QStringLiteral("expected Name=value"));
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.isEmpty()) {
            report(lineNo, shown, QStringLiteral("no name before '='"));
            continue;
        }
        if (value.isEmpty()) {
            report(lineNo, shown, QStringLiteral("no value after '='"));
            continue;
        }

        QString canonical;
        if (where == Where::Mail) {
            const QString mailKey = canonicalMailKey(key);
            if (mailKey.isEmpty()) {
                report(lineNo, shown, QStringLiteral("unknown [mail] key \"%1\"").arg(key));
                continue;
            }
            const QString fault = config.setMailValue(mailKey, value);
            if (!fault.isEmpty()) {
                report(lineNo, shown, fault);
                continue;
            }
            // Reported as the section's key, apart from the roles.
            canonical = QStringLiteral("[mail] ") + mailKey;
        } else if (key.compare(kTimeoutKey, Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            if (!ok || seconds <= 0) {
                report(lineNo, shown,
                    QStringLiteral("%1 must be a positive whole number of seconds").arg(kTimeoutKey));
                continue;
            }
            config.m_timeoutSeconds = seconds;
            canonical = kTimeoutKey;
        } else {
            canonical = canonicalRole(key);
            if (canonical.isEmpty()) {
                report(lineNo, shown, QStringLiteral("unknown role \"%1\"").arg(key));
                continue;
            }
            const QString fault = baseUrlFault(value);
            if (!fault.isEmpty()) {
                report(lineNo, shown, fault);
                continue;
            }
            config.setBase(canonical, value);
        }

        if (seenAt.contains(canonical)) {
            report(lineNo, shown,
                QStringLiteral("%1 was already set on line %2; this line wins")
                    .arg(canonical)
                    .arg(seenAt.value(canonical)));
        }
        seenAt.insert(canonical, lineNo);
    }
    return config;
}

bool SiteConfig::loadFile(const QString& path, SiteConfig* out, QStringList* problems)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        if (problems)
            problems->append(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const SiteConfig parsed = parse(file.readAll(), problems);
    if (out)
        *out = parsed;
    return true;
}

} // namespace lumorra
