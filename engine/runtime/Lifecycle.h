#pragma once
// The order of everything the engine calls, in one place.
//
// Component hooks
//   AddComponent on an active node      Awake, then OnEnable (if enabled), at once
//   AddComponent on an inactive node    nothing until the node becomes active in the hierarchy
//   node becomes active                 parent first: each component Awake (once ever), OnEnable
//   before a component's first
//     FixedUpdate or Update             Start (once ever); components enabled during a frame's
//                                       Start pass are started in the same pass
//   every frame                         FixedUpdate (0..n per frame), Update, LateUpdate
//   node becomes inactive               children first: OnDisable; the component's routines stop
//   SetEnabled(false)                   OnDisable (routines keep running, as they belong to it)
//   Destroy(x)                          at the end of the frame, as DestroyImmediate
//   DestroyImmediate(node)              children first: routines stop, OnDisable (if enabled),
//                                       OnDestroy (if it ever woke); then memory is freed
//
// Templates and scenes
//   A template or scene is built with its top nodes inactive; injection (Construct) runs over
//   every component; then the nodes are activated, so Construct precedes Awake, OnEnable, Start.
//   An instance built ahead of need (TemplateLibrary::Prepare) gets OnPrepared on every
//   component, parents first, once its build is complete; injection and waking follow when it is
//   activated, as for any template.
//
// One frame: see Runtime.h (input, fixed steps, update, routines, tweens, animation, late update,
// draw, end of frame).
