#pragma once
// Bullet's discrete world, less one pass this engine never uses.
#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet predicts every body's motion here to find those past their swept-sphere
    // threshold. Fast bodies are swept by the world after each step instead, so bodies keep
    // a zero threshold and the prediction would be thrown away. Any body that does carry a
    // threshold gets Bullet's own pass.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
    }
};

}  // namespace engine::physics
