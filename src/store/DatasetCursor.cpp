// Moving over the dataset's rows and reading the current one.
#include "store/Dataset.h"
#include "store/DatasetValues.h"

#include <algorithm>

namespace store {

using namespace fieldvalues;

// In Insert state keys_ also holds the unsaved row's placeholder, so it is left out: five saved
// rows plus one being inserted give 6 keys and a count of 5.
int Dataset::recordCount() const
{
    return int(keys_.size()) - (state_ == State::Insert ? 1 : 0);
}

int Dataset::recNo() const
{
    // current_ is -1 when there is no row, which gives 0; a row being inserted has a number too.
    return current_ + 1;
}

bool Dataset::isEmpty() const
{
    return keys_.empty();
}

void Dataset::checkBrowseMode()
{
    // Every move calls this first, so a post that throws stops the move before the position
    // changes.
    if (state_ == State::Insert || state_ == State::Edit) {
        if (modified_)
            post();
        else
            cancel();
    }
}

void Dataset::setCurrent(int index, bool scrollEvent)
{
    // Bound views learn of the new row first, then details follow it, and only then does
    // afterScroll run.
    current_ = index;
    emitCurrent();
    notifyDetails();
    if (scrollEvent)
        fire(events.afterScroll);
}

void Dataset::first()
{
    requireOpen();
    checkBrowseMode();
    bof_ = true;
    eof_ = keys_.empty();
    setCurrent(keys_.empty() ? -1 : 0, true);
}

void Dataset::last()
{
    requireOpen();
    checkBrowseMode();
    eof_ = true;
    bof_ = keys_.empty();
    // With no rows this is -1, so there is no current row.
    setCurrent(int(keys_.size()) - 1, true);
}

void Dataset::next()
{
    requireOpen();
    checkBrowseMode();
    // On the last row, next only sets eof_; the position stays and no handler runs.
    if (current_ + 1 >= int(keys_.size())) {
        eof_ = true;
        return;
    }
    bof_ = eof_ = false;
    setCurrent(current_ + 1, true);
}

void Dataset::prior()
{
    requireOpen();
    checkBrowseMode();
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = eof_ = false;
    setCurrent(current_ - 1, true);
}

void Dataset::moveTo(int recNo)
{
    requireOpen();
    checkBrowseMode();
    if (keys_.empty())
        return;
    // With 3 rows, recNo 7 gives index 2 and eof_ true, recNo 3 gives index 2 with eof_ false, and
    // recNo 0 gives index 0.
    const int index = std::clamp(recNo - 1, 0, int(keys_.size()) - 1);
    bof_ = index == 0;
    eof_ = index == int(keys_.size()) - 1 && recNo > int(keys_.size());
    if (index != current_)
        setCurrent(index, true);
}

Dataset::Bookmark Dataset::bookmark() const
{
    Bookmark b;
    b.index = current_;
    if (current_ >= 0)
        b.key = keys_[size_t(current_)];
    return b;
}

bool Dataset::gotoBookmark(const Bookmark &mark)
{
    requireOpen();
    checkBrowseMode();
    int index = -1;
    // A written row is found again by its key, since rows may have moved; key 0 (unwritten or
    // read-only rows) falls back to the index.
    if (mark.key)
        index = indexOfKey(mark.key);
    else if (mark.index >= 0 && mark.index < int(keys_.size()))
        index = mark.index;
    if (index < 0)
        return false;
    bof_ = eof_ = false;
    setCurrent(index, true);
    return true;
}

QVariant Dataset::value(const QString &name) const
{
    const int f = requireField(name);
    if (current_ < 0)
        return {};
    return rowValue(current_, f);
}

bool Dataset::isNull(const QString &name) const
{
    return value(name).isNull();
}

QString Dataset::text(const QString &name) const
{
    const int f = requireField(name);
    if (current_ < 0)
        return {};
    return textOf(rowValue(current_, f), fields_[size_t(f)].kind);
}
double Dataset::asFloat(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return 0;
    // Text is trimmed, so " 12.5 " gives 12.5, blank text gives 0 as null does, and "abc" raises.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        double d = t.toDouble(&ok);
        if (!ok)
            throw notANumber(v.toString());
        return d;
    }
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok)
        throw notANumber(v.toString());
    return d;
}

} // namespace store
