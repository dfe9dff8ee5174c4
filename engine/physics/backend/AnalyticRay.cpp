/*
 * Tests a ray against the objects the broadphase offers. process filters each proxy and test picks
 * the narrow phase: rayBox for boxes and all-box compounds when analytic_ is set, otherwise
 * Bullet's own test, run child by child for compounds. An Unsure answer from rayBox also falls
 * through to Bullet. Hits from all these paths end in result_, whose closest fraction decides
 * whether later objects are still worth testing.
 */
#include "engine/physics/backend/AnalyticRay.h"

#include <algorithm>
#include <cmath>

namespace halvaro::physics {

namespace {

// Unsure is not a miss: the closed form has no answer, and the caller must run Bullet's test
// instead.
enum class Outcome { Miss, Hit, Unsure };

struct BoxHit {
  btScalar fraction = 1;  // along from..to
  btVector3 normal{0, 1, 0};  // world, out of the face entered
};

// Slabs of a box of half extents `half` placed at `frame`.
Outcome rayBox(const btVector3& from, const btVector3& to, const btTransform& frame, const btVector3& half,
               BoxHit* hit) {
  // In the box's frame each pair of faces is square to an axis. d is left unnormalised, so the
  // slab parameters below are already fractions of from..to.
  const btTransform toLocal = frame.inverse();
  const btVector3 p = toLocal * from;
  const btVector3 d = toLocal * to - p;
  // The ray is inside the box from its latest slab entry to its earliest slab exit. With half
  // extents 1 and a ray from x = -3 to x = 3 through the centre, t0 = 2/6 and t1 = 4/6, so it hits
  // at fraction 1/3 with normal -X.
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces, where dividing by d[i] would be meaningless: the ray is
    // either outside the slab for its whole length or not limited by it.
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (p[i] < -half[i] || p[i] > half[i]) return Outcome::Miss;
      continue;
    }
    btScalar t0 = (-half[i] - p[i]) / d[i], t1 = (half[i] - p[i]) / d[i];
    btScalar s = -1;  // entered through the face at -half
    // Travelling towards negative values, the ray meets the +half face first, so the two
    // parameters and the side swap.
    if (t0 > t1) std::swap(t0, t1), s = 1;
    if (t0 > enter) enter = t0, axis = i, side = s;
    leave = std::min(leave, t1);
  }
  // No axis means the ray has almost no length and starts within every slab, which is left to
  // Bullet. The misses are a ray passing beside the box, a box behind the start and a box beyond
  // the end.
  if (axis < 0 || enter > leave || leave < 0 || enter > 1) return axis < 0 ? Outcome::Unsure : Outcome::Miss;
  if (enter < 0) return Outcome::Unsure;  // starts inside: Bullet decides
  btVector3 n(0, 0, 0);
  n[axis] = side;
  hit->fraction = enter;
  hit->normal = frame.getBasis() * n;
  return Outcome::Hit;
}

const btBoxShape* asBox(const btCollisionShape* s) {
  return s->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(s) : nullptr;
}

// A child's hit, reported with the child's index as Bullet's compound test does.
class ChildHit : public btCollisionWorld::RayResultCallback {
 public:
  // Starts from the user's closest fraction and flags, so Bullet can discard child hits farther
  // than one already found.
  ChildHit(int child, btCollisionWorld::RayResultCallback& user) : child_(child), user_(user) {
    m_closestHitFraction = user.m_closestHitFraction;
    m_flags = user.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return user_.needsCollision(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child_;
    // A shape that supplies its own part and triangle keeps them; only a hit without that
    // information gets the child index. info lives in this call alone, so the receiver must copy
    // what it needs.
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar result = user_.addSingleResult(r, normalInWorldSpace);
    m_closestHitFraction = user_.m_closestHitFraction;
    return result;
  }

 private:
  int child_;
  btCollisionWorld::RayResultCallback& user_;
};

}  // namespace

AnalyticRay::AnalyticRay(const btVector3& from, const btVector3& to, RayFilter& result, bool analytic)
    : from_(from), to_(to), result_(result), analytic_(analytic) {
  fromT_.setIdentity();
  fromT_.setOrigin(from);
  toT_.setIdentity();
  toT_.setOrigin(to);
  // What the broadphase needs to walk its tree along the ray (as Bullet's own ray does).
  const btVector3 dir = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    // A zero component gets a huge value in place of a division by zero.
    m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    m_signs[i] = m_rayDirectionInverse[i] < 0;
  }
  // The ray's length, which bounds the tree walk: an offset of (3, 4, 0) gives 5.
  m_lambda_max = dir.dot(to - from);
}

bool AnalyticRay::process(const btBroadphaseProxy* proxy) {
  // Nothing can be nearer than a hit at fraction 0, so the remaining objects are skipped.
  if (result_.m_closestHitFraction == btScalar(0)) return false;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (result_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) test(*object);
  return true;
}

void AnalyticRay::test(const btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& frame = object.getWorldTransform();
  BoxHit hit;
  const btBoxShape* box = analytic_ ? asBox(shape) : nullptr;
  if (box) {
    // Bullet's box keeps its margin inside its stated size, so the extents with margin are the
    // true faces.
    const Outcome o = rayBox(from_, to_, frame, box->getHalfExtentsWithMargin(), &hit);
    if (o == Outcome::Hit) {
      btCollisionWorld::LocalRayResult r(&object, nullptr, hit.normal, hit.fraction);
      result_.addSingleResult(r, true);
    }
    if (o != Outcome::Unsure) return;
  } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int n = compound->getNumChildShapes();
    bool allBoxes = analytic_;
    // One child that is not a box sends the whole compound to testChildren.
    for (int i = 0; i < n && allBoxes; ++i) allBoxes = asBox(compound->getChildShape(i)) != nullptr;
    if (allBoxes) {
      // The nearest wanted child; one that the ray starts inside hands the object to Bullet.
      BoxHit best;
      int bestChild = -1;
      bool unsure = false;
      for (int i = 0; i < n && !unsure; ++i) {
        if (!result_.wantsChild(object, i)) continue;
        const btBoxShape* child = asBox(compound->getChildShape(i));
        const Outcome o = rayBox(from_, to_, frame * compound->getChildTransform(i), child->getHalfExtentsWithMargin(), &hit);
        unsure = o == Outcome::Unsure;
        // Kept back until all the children are done: if a later child is Unsure, nothing has been
        // reported yet and testChildren can start afresh. On equal fractions the lower index wins.
        if (o == Outcome::Hit && (bestChild < 0 || hit.fraction < best.fraction)) best = hit, bestChild = i;
      }
      if (!unsure) {
        if (bestChild >= 0) {
          btCollisionWorld::LocalShapeInfo info;
          info.m_shapePart = -1;
          info.m_triangleIndex = bestChild;
          btCollisionWorld::LocalRayResult r(&object, &info, best.normal, best.fraction);
          result_.addSingleResult(r, true);
        }
        return;
      }
    }
    testChildren(object, *compound);
    return;
  }
  // Reached by shapes that are neither compounds nor solved boxes, and by boxes whose result was
  // Unsure.
  btCollisionWorld::rayTestSingle(fromT_, toT_, const_cast<btCollisionObject*>(&object), shape, frame, result_);
}

void AnalyticRay::testChildren(const btCollisionObject& object, const btCompoundShape& compound) {
  // Lets the tree walk and the plain loop share one child test; a leaf of the compound's tree
  // carries the child's index.
  struct Visit : btDbvt::ICollide {
    AnalyticRay& ray;
    const btCollisionObject& object;
    const btCompoundShape& compound;
    Visit(AnalyticRay& r, const btCollisionObject& o, const btCompoundShape& c) : ray(r), object(o), compound(c) {}
    void Process(const btDbvtNode* leaf) override { child(leaf->dataAsInt); }
    void child(int i) {
      if (!ray.result_.wantsChild(object, i)) return;
      const btTransform frame = object.getWorldTransform() * compound.getChildTransform(i);
      ChildHit hit(i, ray.result_);
      btCollisionWorld::rayTestSingle(ray.fromT_, ray.toT_, const_cast<btCollisionObject*>(&object),
                                      const_cast<btCollisionShape*>(compound.getChildShape(i)), frame, hit);
    }
  } visit(*this, object, compound);
  if (const btDbvt* tree = compound.getDynamicAabbTree()) {
    const btTransform& frame = object.getWorldTransform();
    // The tree's bounds are in the compound's frame, so the ray's ends are brought there first.
    // The test in child still uses the world ray.
    btDbvt::rayTest(tree->m_root, frame.inverseTimes(fromT_).getOrigin(), frame.inverseTimes(toT_).getOrigin(), visit);
  } else {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) visit.child(i);
  }
}

}  // namespace halvaro::physics
