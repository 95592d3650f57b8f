/*
 * Passes a query's events on to the links attached to it. Events come in through the notify
 * methods and go out through forEachLink(), which stays silent while the source is disabled or the
 * query's controls are. Changes to those two switches bypass it, as links must hear of them even
 * when the new setting is silence. Links and query are plain pointers that are not owned, so each
 * side tells the other when it goes away.
 */
#include "db/DataSource.h"

#include "db/DataLink.h"
#include "db/Query.h"

#include <algorithm>

namespace db {

DataSource::DataSource(Query* dataSet)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // Controls may outlive the data source (a form's members die before its widgets).
    const auto links = m_links;
    // Emptied before the links are told, so the loop runs on the copy and a removeLink() made
    // meanwhile finds nothing to erase.
    m_links.clear();
    for (DataLink* link : links)
        link->dataSourceDestroyed(this);
    if (m_dataSet)
        m_dataSet->detachDataSource(this);
}

void DataSource::setDataSet(Query* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detachDataSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attachDataSource(this);
    forEachLink([](DataLink& link) { link.activeChanged(); });
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Not sent through forEachLink(): with m_enabled already false it would return at once, and no
    // link would learn that state() is now Inactive.
    for (DataLink* link : std::vector<DataLink*>(m_links))
        link->activeChanged();
}

DataSetState DataSource::state() const
{
    return (m_dataSet && m_enabled) ? m_dataSet->state() : DataSetState::Inactive;
}

void DataSource::addLink(DataLink* link)
{
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void DataSource::removeLink(DataLink* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

template <typename F> void DataSource::forEachLink(F f)
{
    if (!m_enabled || (m_dataSet && m_dataSet->controlsDisabled()))
        return;
    // A link may remove itself (or another) while it is told.
    const std::vector<DataLink*> links = m_links;
    for (DataLink* link : links) {
        // The copy keeps the iteration valid and this check skips links removed meanwhile: if A
        // removes B while being told, B is not called. A link added during the round waits for the
        // next event.
        if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
            f(*link);
    }
}

void DataSource::notifyActiveChanged()
{
    forEachLink([](DataLink& link) { link.activeChanged(); });
}

void DataSource::notifyDataSetChanged()
{
    forEachLink([](DataLink& link) { link.dataSetChanged(); });
}

void DataSource::notifyScrolled()
{
    forEachLink([](DataLink& link) { link.dataSetScrolled(); });
}

void DataSource::notifyRecordChanged(Field* field)
{
    forEachLink([field](DataLink& link) { link.recordChanged(field); });
}

void DataSource::notifyStateChanged()
{
    forEachLink([](DataLink& link) { link.stateChanged(); });
}

void DataSource::notifyUpdateRecord()
{
    forEachLink([](DataLink& link) { link.updateRecord(); });
}

void DataSource::notifyControlsDisabledChanged()
{
    if (!m_enabled)
        return;
    // Told directly, since forEachLink() would swallow the very event that says controls are now
    // disabled.
    for (DataLink* link : std::vector<DataLink*>(m_links))
        link->controlsDisabledChanged();
}

void DataSource::dataSetDestroyed()
{
    // Cleared before the links are told, so that state() answers Inactive and no link reaches the
    // dying query. There is no detach call, as the query itself is the caller.
    m_dataSet = nullptr;
    for (DataLink* link : std::vector<DataLink*>(m_links))
        link->activeChanged();
}

} // namespace db
