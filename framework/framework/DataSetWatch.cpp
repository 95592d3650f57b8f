/*
 * Registers a link with a data source at construction and removes it at destruction, unless the
 * source went first; in between, both change notifications run the same guarded step.
 */
#include "framework/DataSetWatch.h"

#include "db/DataSource.h"
#include "ui/Application.h"

#include <utility>

namespace framework {

DataSetWatch::DataSetWatch(db::DataSource& source, std::function<void()> step)
    : m_source(&source), m_step(std::move(step))
{
    m_source->addLink(this);
}

DataSetWatch::~DataSetWatch()
{
    if (m_source)
        m_source->removeLink(this);
}

void DataSetWatch::dataSourceDestroyed(db::DataSource* source)
{
    if (m_source == source)
        m_source = nullptr;
}

void DataSetWatch::run()
{
    if (m_step)
        ui::Application::guarded(m_step);
}

} // namespace framework
