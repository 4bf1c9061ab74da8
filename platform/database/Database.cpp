#include "platform/database/Database.h"

#include "platform/Errors.h"
#include "platform/database/DatabaseAliases.h"
#include "platform/database/DatabaseDriver.h"
#include "platform/database/OpenedAhead.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace platform {

QString errorText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

namespace {

// A text holds no NUL characters once stored. A server refuses them, and SQLite's LIKE and search
// index stop at the first, so a row would show words that no search finds in it.
QVariant withoutNulCharacters(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    QString text = value.toString();
    if (!text.contains(QChar(0)))
        return value;
    return text.remove(QChar(0));
}

// Gives each of `columns` a unique index where its values do not repeat yet; returns those left
// without one, as "table.column".
QStringList enforceUniqueness(
    QSqlDatabase& connection, const DatabaseDriver& driver, const std::vector<UniqueColumn>& columns)
{
    QStringList notUnique;
    for (const UniqueColumn& unique : columns) {
        if (!connection.tables().contains(unique.table, Qt::CaseInsensitive)
            || driver.hasUniqueIndex(connection, unique.table, unique.column))
            continue;
        const QSqlDriver* sql = connection.driver();
        const QString table = sql->escapeIdentifier(unique.table, QSqlDriver::TableName);
        const QString column = sql->escapeIdentifier(unique.column, QSqlDriver::FieldName);
        QSqlQuery query(connection);
        // Values that repeat already stay as they are: the database is someone's, and only they
        // know which of two discs of one id is which.
        const bool repeats
            = !query.exec(QStringLiteral("select 1 from %1 group by %2 having count(*) > 1 limit 1").arg(table, column))
            || query.next();
        const QString index = sql->escapeIdentifier(
            QStringLiteral("%1_%2_unique").arg(unique.table, unique.column), QSqlDriver::TableName);
        // A database this user may only read is searched all the same.
        if (repeats || !query.exec(QStringLiteral("create unique index %1 on %2 (%3)").arg(index, table, column)))
            notUnique << unique.table + u'.' + unique.column;
    }
    return notUnique;
}

// Opens the database of `alias` as `connectionName` and readies it for `definition`: everything
// open() does but build missing search indexes, whose progress the user is shown. Runs on any
// thread; throws DatabaseError.
OpenedConnection openAndReady(const DatabaseDriver& driver, const DatabaseAlias& alias, const QString& connectionName,
    const std::optional<DefaultAlias>& definition, const CaseMapping* upperCase)
{
    OpenedConnection opened;
    opened.connection = driver.open(alias, connectionName);
    if (upperCase)
        driver.installUpperCase(opened.connection, *upperCase);
    if (definition) {
        driver.createTablesWhenEmpty(opened.connection, *definition, upperCase);
        opened.notUnique = enforceUniqueness(opened.connection, driver, definition->uniqueColumns);
        opened.searchIndexesInPlace
            = upperCase && driver.searchIndexesInPlace(opened.connection, *definition, *upperCase);
    }
    return opened;
}

} // namespace

std::int32_t Field::asInteger() const
{
    if (value_.isNull())
        return 0;
    bool ok = false;
    const qlonglong number = value_.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        throw DatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(value_.toString()));
    return static_cast<std::int32_t>(number);
}

Database::Database(QObject* parent)
    : QObject(parent)
{
    static int connections = 0;
    connectionName_ = QStringLiteral("platform-database-%1").arg(++connections);
}

Database::~Database()
{
    close();
}

void Database::setAliasName(const QString& alias)
{
    if (alias != aliasName_)
        close();
    aliasName_ = alias;
}

void Database::open()
{
    if (connected()) {
        if (!driver_->connectionLost(connection_))
            return;
        lost_ = true;
        emit closing();
    }
    // A connection found lost is let go only now, when no statement of it is running any more.
    if (connection_.isValid())
        close();
    const AliasFile aliasFile(AliasFile::defaultFileName());
    std::optional<DatabaseAlias> alias = aliasFile.find(aliasName_);
    if (!alias) {
        const std::optional<DefaultAlias> defaults = defaultAliasFor(aliasName_);
        if (!defaults)
            throw DatabaseError(QStringLiteral("Unknown database alias: %1").arg(aliasName_));
        const DatabaseAlias made { defaults->name, QStringLiteral("SQLITE"), defaultDatabasePath(*defaults) };
        // An existing file is someone's catalogue: it is adopted, never overwritten.
        if (!QFileInfo::exists(made.path))
            databaseDriver(made.driver).create(made, defaults->schema);
        // Another copy of a program may have written the alias meanwhile; the file's one counts.
        alias = aliasFile.storeIfMissing(made);
    }
    const DatabaseDriver& driver = databaseDriver(alias->driver);
    const std::optional<DefaultAlias> definition = defaultAliasFor(aliasName_);
    try {
        std::optional<OpenedConnection> opened = takeOpenedAhead(aliasName_, *alias, upperCase_);
        if (!opened) {
            if (definition && upperCase_)
                driver.prepareSearchIndexes(*definition, *upperCase_);
            opened = openAndReady(driver, *alias, connectionName_, definition, upperCase_);
        }
        connection_ = opened->connection;
        driver_ = &driver;
        notUnique_ = opened->notUnique;
        // Building them takes a while, and tells the user how far it has got.
        if (definition && upperCase_ && !opened->searchIndexesInPlace)
            driver.createSearchIndexes(connection_, *definition, *upperCase_, progress_);
    } catch (...) {
        close();
        throw;
    }
}

void Database::openAhead(const QString& aliasName, const CaseMapping* upperCase)
{
    // An alias still to be made is made by open(), with its database.
    const std::optional<DatabaseAlias> alias = AliasFile(AliasFile::defaultFileName()).find(aliasName);
    if (!alias)
        return;
    const DatabaseDriver* driver = nullptr;
    try {
        driver = &databaseDriver(alias->driver);
    } catch (const DatabaseError&) {
        return; // open() says so
    }
    // The search indexes' names are worked out on the same thread, when it checks the indexes.
    const std::optional<DefaultAlias> definition = defaultAliasFor(aliasName);
    startOpeningAhead(
        aliasName, *alias, upperCase, [driver, alias = *alias, definition, upperCase](const QString& name) {
            return openAndReady(*driver, alias, name, definition, upperCase);
        });
}

void Database::close()
{
    emit closing();
    keptWithConnection_.reset();
    // A connection opened ahead has a name of its own.
    const QString name = connection_.isValid() ? connection_.connectionName() : connectionName_;
    if (connection_.isValid())
        connection_.close();
    connection_ = QSqlDatabase();
    driver_ = nullptr;
    lost_ = false;
    inTransaction_ = false;
    readingAsOne_ = false;
    notUnique_.clear();
    QSqlDatabase::removeDatabase(name);
}

void Database::startTransaction()
{
    open();
    if (inTransaction_)
        throw DatabaseError(QStringLiteral("A transaction is already active on database %1").arg(aliasName_));
    endReadingAsOne();
    emit releasingRows();
    driver_->beginWriting(connection_);
    inTransaction_ = true;
}

void Database::commit()
{
    if (!inTransaction_)
        throw DatabaseError(QStringLiteral("No transaction is active on database %1").arg(aliasName_));
    emit releasingRows();
    QSqlQuery commit(connection());
    if (!commit.exec(QStringLiteral("commit")))
        fail(commit.lastError());
    inTransaction_ = false;
}

void Database::rollback()
{
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    emit releasingRows();
    if (connected())
        QSqlQuery(connection_).exec(QStringLiteral("rollback"));
}

QString Database::anyUpperCaseLike(const QStringList& columns)
{
    open();
    if (!upperCase_)
        throw DatabaseError(QStringLiteral("Database %1 has no upper-case mapping").arg(aliasName_));
    return driver_->anyUpperCaseLike(columns, *upperCase_);
}

void Database::beginReadingAsOne()
{
    open();
    if (!inTransaction_ && !readingAsOne_)
        readingAsOne_ = driver_->beginReadingAsOne(connection_, keptWithConnection_);
}

void Database::endReadingAsOne()
{
    if (!readingAsOne_)
        return;
    readingAsOne_ = false;
    if (driver_ && connection_.isOpen())
        driver_->endReadingAsOne(connection_, keptWithConnection_);
}

SearchCandidates Database::upperCaseLikeCandidates(
    const QString& table, const QStringList& columns, const QString& pattern)
{
    open();
    const std::optional<DefaultAlias> definition = defaultAliasFor(aliasName_);
    if (!upperCase_ || !definition)
        return {};
    // Only an index over all the columns asked for can answer for them.
    QStringList indexed;
    for (const SearchedColumn& searched : definition->searchedColumns)
        if (searched.table == table)
            indexed << searched.column;
    for (const QString& column : columns)
        if (!indexed.contains(column))
            return {};
    // A pattern reaches the index as the bound value that the search condition gets.
    return driver_->upperCaseLikeCandidates(
        connection_, keptWithConnection_, table, indexed, withoutNulCharacters(pattern).toString(), *upperCase_);
}

QString Database::rowKey(const QString& table)
{
    open();
    return driver_->rowKey(table);
}

std::pair<QString, QVariantList> Database::rowKeyAmong(const QString& table, const std::vector<qint64>& keys)
{
    open();
    return driver_->rowKeyAmong(table, keys);
}

void Database::fail(const QSqlError& error)
{
    const QString text = driver_ ? driver_->errorMessage(error) : errorText(error);
    if (!lost_ && driver_ && driver_->connectionLost(connection_)) {
        lost_ = true;
        inTransaction_ = false;
        emit closing();
    }
    throw DatabaseError(text);
}

QSqlDatabase& Database::connection()
{
    if (!connected())
        throw DatabaseError(QStringLiteral("Database %1 is not open").arg(aliasName_));
    return connection_;
}

void Cursor::start(QSqlQuery query)
{
    query_ = std::move(query);
    const QSqlRecord record = query_.record();
    columns_.clear();
    for (int i = 0; i < record.count(); ++i)
        columns_ << record.fieldName(i);
    active_ = true;
    eof_ = false;
    try {
        eof_ = !step();
    } catch (...) {
        reset();
        throw;
    }
}

void Cursor::startOnFirstRead(std::function<QSqlQuery()> run)
{
    reset();
    pending_ = std::move(run);
    active_ = true;
    eof_ = false;
}

void Cursor::startPendingStatement()
{
    const std::function<QSqlQuery()> run = std::move(pending_);
    pending_ = nullptr;
    try {
        start(run());
    } catch (...) {
        reset();
        throw;
    }
}

bool Cursor::step()
{
    if (query_.next())
        return true;
    // A row that cannot be read (a damaged file) is an error, not the end of the rows.
    if (query_.lastError().isValid()) {
        eof_ = true;
        throw DatabaseError(errorText(query_.lastError()));
    }
    return false;
}

void Cursor::reset()
{
    takeQuery();
}

QSqlQuery Cursor::takeQuery()
{
    QSqlQuery query = std::move(query_);
    query_ = QSqlQuery();
    pending_ = nullptr;
    columns_.clear();
    active_ = false;
    eof_ = true;
    return query;
}

void Cursor::next()
{
    runPendingStatement();
    if (!eof_)
        eof_ = !step();
}

int Cursor::fieldIndex(const QString& name)
{
    runPendingStatement();
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Field Cursor::fieldByName(const QString& name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(columns_.at(index), eof_ ? QVariant() : query_.value(index));
}

Field Cursor::field(int index)
{
    runPendingStatement();
    if (index < 0 || index >= columns_.size())
        throw DatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return Field(columns_.at(index), eof_ ? QVariant() : query_.value(index));
}

Table::Table(Database* database, QObject* parent)
    : QObject(parent)
    , database_(database)
{
    connect(database_, &Database::closing, this, &Table::close);
    connect(database_, &Database::releasingRows, this, &Table::close);
}

QString Table::sqlName() const
{
    QString name = tableName_;
    if (name.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

QString Table::quotedName() const
{
    return database_->connection().driver()->escapeIdentifier(sqlName(), QSqlDriver::TableName);
}

void Table::open()
{
    if (active())
        return;
    const bool connectedBefore = database_->connected();
    database_->open();
    try {
        const QStringList tables = database_->connection().tables();
        if (!tables.contains(sqlName(), Qt::CaseInsensitive))
            throw DatabaseError(QStringLiteral("Table does not exist: %1").arg(tableName_));
        first();
    } catch (const DatabaseError&) {
        // A database connected only to fail here is let go, so that the next use finds it anew:
        // the file may have been replaced by then.
        if (!connectedBefore)
            database_->close();
        throw;
    }
}

void Table::close()
{
    reset();
    appending_ = false;
    newRow_.clear();
    insert_ = QSqlQuery();
    insertText_.clear();
}

void Table::first()
{
    const QString name = quotedName();
    // Most opens only append rows or read the first: counting a large table waits until asked.
    recordCount_ = -1;
    // Reading the rows waits for the first read.
    startOnFirstRead([this, name] {
        QSqlQuery rows(database_->connection());
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("select * from %1").arg(name))) {
            const QSqlError error = rows.lastError();
            // Closed whole, a row being appended included, as a table whose open failed.
            close();
            database_->fail(error);
        }
        return rows;
    });
}

int Table::recordCount()
{
    if (recordCount_ < 0) {
        // Also once a commit has closed the table: the count is of the table, not of its reading.
        QSqlQuery count(database_->connection());
        if (!count.exec(QStringLiteral("select count(*) from %1").arg(quotedName())) || !count.next())
            database_->fail(count.lastError());
        recordCount_ = count.value(0).toInt();
    }
    return recordCount_;
}

void Table::requireActive() const
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Table::append()
{
    requireActive();
    if (appending_)
        post();
    appending_ = true;
    newRow_.clear();
}

void Table::setFieldValue(const QString& name, const QVariant& value)
{
    if (!appending_)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    const QVariant storable = withoutNulCharacters(value);
    for (auto& [column, stored] : newRow_) {
        if (column.compare(name, Qt::CaseInsensitive) == 0) {
            stored = storable;
            return;
        }
    }
    newRow_.emplace_back(name, storable);
}

void Table::post()
{
    if (!appending_)
        return;
    QSqlDatabase& connection = database_->connection();
    const QSqlDriver* driver = connection.driver();
    QStringList columns;
    QStringList placeholders;
    for (const auto& entry : newRow_) {
        columns << driver->escapeIdentifier(entry.first, QSqlDriver::FieldName);
        placeholders << QStringLiteral("?");
    }
    const QString text = QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(quotedName(), columns.join(u','), placeholders.join(u','));
    // Rows appended one after another set the same fields: a server then parses the statement once.
    if (text != insertText_) {
        insertText_.clear();
        insert_ = QSqlQuery(connection);
        if (!insert_.prepare(text))
            database_->fail(insert_.lastError());
        insertText_ = text;
    }
    for (qsizetype i = 0; i < qsizetype(newRow_.size()); ++i)
        insert_.bindValue(static_cast<int>(i), newRow_[static_cast<std::size_t>(i)].second);
    if (!insert_.exec())
        database_->fail(insert_.lastError());
    appending_ = false;
    newRow_.clear();
    if (recordCount_ >= 0)
        ++recordCount_;
}

Query::Query(Database* database, QObject* parent)
    : QObject(parent)
    , database_(database)
{
    connect(database_, &Database::closing, this, &Query::forgetStatements);
    connect(database_, &Database::releasingRows, this, &Query::close);
}

void Query::close()
{
    QSqlQuery statement = takeQuery();
    recordCount_ = -1;
    if (!reading_)
        return;
    // Its rows go, and with them SQLite's read lock; the statement stays for the next run.
    statement.finish();
    PreparedStatement kept = std::move(*reading_);
    reading_.reset();
    kept.statement = std::move(statement);
    if (kept_.size() == keptStatements)
        kept_.pop_back();
    kept_.insert(kept_.begin(), std::move(kept));
}

void Query::forgetStatements()
{
    close();
    kept_.clear();
}

void Query::clearSql()
{
    sql_.clear();
    bindings_.clear();
}

void Query::addBindValue(const QVariant& value)
{
    bindings_.push_back(withoutNulCharacters(value));
}

void Query::addSql(const QString& line)
{
    sql_ << line;
}

QSqlQuery Query::execute(bool keep)
{
    QString text = sql_.join(u'\n');
    const auto kept = keep ? std::find_if(kept_.begin(), kept_.end(),
                          [&](const PreparedStatement& statement) {
                              return statement.text == text && statement.values == bindings_.size();
                          })
                           : kept_.end();
    QSqlQuery statement;
    if (kept != kept_.end()) {
        statement = std::move(kept->statement);
        kept_.erase(kept);
    } else {
        statement = QSqlQuery(database_->connection());
        statement.setForwardOnly(true);
        if (!statement.prepare(text))
            database_->fail(statement.lastError());
    }
    for (qsizetype i = 0; i < bindings_.size(); ++i)
        statement.bindValue(static_cast<int>(i), bindings_.at(i));
    if (!statement.exec())
        database_->fail(statement.lastError());
    // Lent to the cursor until close() takes it back; kept once it has run, as its values then
    // fit its placeholders.
    if (keep)
        reading_ = PreparedStatement { std::move(text), bindings_.size(), QSqlQuery() };
    return statement;
}

void Query::open()
{
    if (active())
        return;
    database_->open();
    recordCount_ = -1;
    QSqlQuery statement = execute(true);
    try {
        start(std::move(statement));
    } catch (...) {
        reading_.reset();
        throw;
    }
}

int Query::recordCount()
{
    if (!active())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (recordCount_ < 0) {
        // A forward cursor cannot count its own rows, so a second run of the statement does, on a
        // statement of its own while the cursor reads the kept one.
        QSqlQuery counting = execute(false);
        int rows = 0;
        while (counting.next())
            ++rows;
        if (counting.lastError().isValid())
            throw DatabaseError(errorText(counting.lastError()));
        recordCount_ = rows;
    }
    return recordCount_;
}

void Query::readWholeNumberRows(int columns, const WholeNumberRow& row)
{
    close();
    database_->open();
    readWholeNumberRowsOnceOpen(columns, row);
}

void Query::readWholeNumberRowsOnceOpen(int columns, const WholeNumberRow& row)
{
    // The quicker way runs the statement itself, so it is neither kept nor read by the cursor.
    if (database_->driver_->readWholeNumbers(database_->connection(), sql_.join(u'\n'), bindings_, columns, row))
        return;
    open();
    try {
        std::vector<qint64> numbers(std::size_t(std::max(columns, 0)));
        for (; !eof(); next()) {
            for (int column = 0; column < columns; ++column)
                numbers[std::size_t(column)] = value(column).toLongLong();
            row(numbers.data());
        }
    } catch (...) {
        close();
        throw;
    }
    close();
}

void Query::readWholeNumberRowsInHalves(
    int columns, const QString& table, const QString& keyColumn, const Halving& halving, const WholeNumberRow& row)
{
    close();
    database_->open();
    if (!database_->driver_->readWholeNumbersInHalves(database_->connection(), database_->keptWithConnection_,
            database_->upperCase_, sql_.join(u'\n'), bindings_, table, keyColumn, columns, halving, row))
        readWholeNumberRowsOnceOpen(columns, row);
}

std::vector<qint64> Query::wholeNumberRows(int columns)
{
    std::vector<qint64> rows;
    readWholeNumberRows(columns, [&](const qint64* numbers) { rows.insert(rows.end(), numbers, numbers + columns); });
    return rows;
}

} // namespace platform

// Compiled here rather than in one shared object, so that a program links only the parts it uses.
#include "moc_Database.cpp"
