// Placeholder until the scene lands: lines are appended, nothing is recognised.
#include "scene/Scene.h"

namespace orlek {

Scene::Scene(RecognizerParameters& parameters, DrawingList<Line>& lines,
             DrawingList<Constraint>& constraints)
    : parameters_(parameters), lines_(lines), constraints_(constraints) {}

void Scene::addLine(std::unique_ptr<Line> line) {
    if (line) lines_.append(std::move(line));
}

void Scene::reviseAfterDrag() { lastMoved_ = nullptr; }

bool Scene::dragLine(Line* line, Point delta) { return line->translate(delta); }

bool Scene::dragEndpoint(Line* line, int endpoint, Point delta) {
    lastMoved_ = line;
    return line->moveEndpoint(endpoint, delta);
}

void Scene::removeLine(Line* line) {
    while (!line->constraints().empty()) unregisterConstraint(line->constraints().front());
    lines_.remove(line);
}

Constraint* Scene::registerConstraint(std::unique_ptr<Constraint> constraint) {
    Constraint* raw = constraints_.append(std::move(constraint));
    raw->attach();
    return raw;
}

void Scene::unregisterConstraint(Constraint* constraint) {
    auto owned = constraints_.take(constraint);
    constraint->detach();
}

void Scene::drawConstraints(Painter& painter) {
    for (Constraint* c : constraints_) c->draw(painter);
}

void Scene::drawLines(Painter& painter) {
    for (Line* l : lines_) l->draw(painter);
}

}  // namespace orlek
