// The one list of the mods' callback dispatchers; no include guard, since each includer defines
// LUA_CALLBACK(Id, Name, Filter, Answer, Args...) to expand the rows it needs and then undefines it.
//
// Id: the callback list the dispatcher walks (13 has two dispatchers; 14 has none: nothing
// fires it). Name: the dispatcher's name, quoted in the reports of its failed calls.
// Filter: what an entry's filter is compared with. Answer: what the dispatcher makes of the
// results. Args: the kinds of the values passed after the mod's table, in order.
// The kinds are declared in core/LuaCallbacks.h.

// The run and the world.
LUA_CALLBACK(1, PostUpdate, NoFilter, Ignored)
LUA_CALLBACK(2, PostRender, NoFilter, Ignored)
LUA_CALLBACK(12, PostCurseEval, NoFilter, ReplaceInteger<0>, Int)
LUA_CALLBACK(13, PreActionHookB, ValueOf<1>, LastTruthIfAny, Live<Entity>, Int, Bits)
LUA_CALLBACK(13, PreActionHookF, ValueOf<1>, LastNumberIfAny, Live<Entity>, Int, Bits)
LUA_CALLBACK(15, PostGameStart, NoFilter, Ignored, Bool)
LUA_CALLBACK(16, PostGameEnd, NoFilter, Ignored, Bool)
LUA_CALLBACK(17, PreGameExit, NoFilter, Ignored, Bool)
LUA_CALLBACK(18, PostLevelLoad, NoFilter, Ignored)
LUA_CALLBACK(19, PostRoomLoad, NoFilter, Ignored)
LUA_CALLBACK(24, PreEntitySpawn, NoFilter, TableReplaces, Out<Int>, Out<Bits>, Out<Bits>, VectorCopy, VectorCopy,
             ReadOnly<Entity>, Out<Unsigned>)
LUA_CALLBACK(67, PostEntityRemove, TypeOf<0>, Ignored, Live<Entity>)
LUA_CALLBACK(68, PostEntityKill, TypeOf<0>, Ignored, Live<Entity>)
LUA_CALLBACK(70, PreRoomRewardSpawn, NoFilter, FirstAnswer<false>, RngCopy, VectorCopy)
LUA_CALLBACK(71, PreRoomEntitySpawn, NoFilter, TableReplaces, Out<Unsigned>, Out<Short>, Out<Short>, Unsigned,
             Unsigned)

// NPCs.
LUA_CALLBACK(27, PostNPCInit, TypeOf<0>, Ignored, Live<Entity_NPC>)
LUA_CALLBACK(69, PreNPCUpdate, TypeOf<0>, DecideTruth, Live<Entity_NPC>)
LUA_CALLBACK(0, PostNPCUpdate, TypeOf<0>, Ignored, Live<Entity_NPC>)
LUA_CALLBACK(28, PostNPCRender, TypeOf<0>, Ignored, Live<Entity_NPC>, VectorCopy)
LUA_CALLBACK(29, PostNPCDeath, TypeOf<0>, Ignored, Live<Entity_NPC>)
LUA_CALLBACK(30, PreNPCCollision, TypeOf<0>, DecideContact, Live<Entity_NPC>, Live<Entity>, Bool)

// Familiars.
LUA_CALLBACK(7, PostFamiliarInit, VariantOf<0>, Ignored, Live<Entity_Familiar>)
LUA_CALLBACK(6, PostFamiliarUpdate, VariantOf<0>, Ignored, Live<Entity_Familiar>)
LUA_CALLBACK(25, PostFamiliarRender, VariantOf<0>, Ignored, Live<Entity_Familiar>, VectorCopy)
LUA_CALLBACK(26, PreFamiliarCollision, VariantOf<0>, DecideContact, Live<Entity_Familiar>, Live<Entity>, Bool)

// Effects.
LUA_CALLBACK(54, PostEffectInit, VariantOf<0>, Ignored, Live<Entity_Effect>)
LUA_CALLBACK(55, PostEffectUpdate, VariantOf<0>, Ignored, Live<Entity_Effect>)
LUA_CALLBACK(56, PostEffectRender, VariantOf<0>, Ignored, Live<Entity_Effect>, VectorCopy)

// Pickups.
LUA_CALLBACK(37, PostPickupSelection, NoFilter, TableReplaces, Live<Entity_Pickup>, Out<Bits>, Out<Bits>)
LUA_CALLBACK(34, PostPickupInit, VariantOf<0>, Ignored, Live<Entity_Pickup>)
LUA_CALLBACK(35, PostPickupUpdate, VariantOf<0>, Ignored, Live<Entity_Pickup>)
LUA_CALLBACK(36, PostPickupRender, VariantOf<0>, Ignored, Live<Entity_Pickup>, VectorCopy)
LUA_CALLBACK(38, PrePickupCollision, VariantOf<0>, DecideContact, Live<Entity_Pickup>, Live<Entity>, Bool)

// Tears, projectiles, lasers, knives and bombs; knives are told apart by their subtype.
LUA_CALLBACK(39, PostTearInit, VariantOf<0>, Ignored, Live<Entity_Tear>)
LUA_CALLBACK(40, PostTearUpdate, VariantOf<0>, Ignored, Live<Entity_Tear>)
LUA_CALLBACK(41, PostTearRender, VariantOf<0>, Ignored, Live<Entity_Tear>, VectorCopy)
LUA_CALLBACK(42, PreTearCollision, VariantOf<0>, DecideContact, Live<Entity_Tear>, Live<Entity>, Bool)
LUA_CALLBACK(43, PostProjectileInit, VariantOf<0>, Ignored, Live<Entity_Projectile>)
LUA_CALLBACK(44, PostProjectileUpdate, VariantOf<0>, Ignored, Live<Entity_Projectile>)
LUA_CALLBACK(45, PostProjectileRender, VariantOf<0>, Ignored, Live<Entity_Projectile>, VectorCopy)
LUA_CALLBACK(46, PreProjectileCollision, VariantOf<0>, DecideContact, Live<Entity_Projectile>, Live<Entity>, Bool)
LUA_CALLBACK(47, PostLaserInit, VariantOf<0>, Ignored, Live<Entity_Laser>)
LUA_CALLBACK(48, PostLaserUpdate, VariantOf<0>, Ignored, Live<Entity_Laser>)
LUA_CALLBACK(49, PostLaserRender, VariantOf<0>, Ignored, Live<Entity_Laser>, VectorCopy)
LUA_CALLBACK(50, PostKnifeInit, SubTypeOf<0>, Ignored, Live<Entity_Knife>)
LUA_CALLBACK(51, PostKnifeUpdate, SubTypeOf<0>, Ignored, Live<Entity_Knife>)
LUA_CALLBACK(52, PostKnifeRender, SubTypeOf<0>, Ignored, Live<Entity_Knife>, VectorCopy)
LUA_CALLBACK(53, PreKnifeCollision, SubTypeOf<0>, DecideContact, Live<Entity_Knife>, Live<Entity>, Bool)
LUA_CALLBACK(57, PostBombInit, VariantOf<0>, Ignored, Live<Entity_Bomb>)
LUA_CALLBACK(58, PostBombUpdate, VariantOf<0>, Ignored, Live<Entity_Bomb>)
LUA_CALLBACK(59, PostBombRender, VariantOf<0>, Ignored, Live<Entity_Bomb>, VectorCopy)
LUA_CALLBACK(60, PreBombCollision, VariantOf<0>, DecideContact, Live<Entity_Bomb>, Live<Entity>, Bool)

// Players and item use. The effect update is filtered by the player type, which the caller
// passes as a key of its own.
LUA_CALLBACK(3, PostUseItem, ValueOf<0>, LastTruth, Int, LiveRng)
LUA_CALLBACK(4, PostPlayerEffectUpdate, ValueOf<1>, Ignored, Live<Entity_Player>, Key)
LUA_CALLBACK(5, PostUseCard, ValueOf<0>, Ignored, Int)
LUA_CALLBACK(8, PostEvaluateItems, ValueOf<1>, Ignored, Live<Entity_Player>, Int)
LUA_CALLBACK(9, PostPlayerInit, VariantOf<0>, Ignored, Live<Entity_Player>)
LUA_CALLBACK(10, PostUsePillEffect, ValueOf<0>, Ignored, Int)
LUA_CALLBACK(11, PreEntityTakeDamage, TypeOf<0>, FirstAnswer<true>, Live<Entity>, Float, Unsigned, SourceCopy, Int)
LUA_CALLBACK(23, PreUseItem, ValueOf<0>, FirstAnswer<false>, Int, LiveRng)
LUA_CALLBACK(31, PostPlayerUpdate, VariantOf<0>, Ignored, Live<Entity_Player>)
LUA_CALLBACK(32, PostPlayerRender, VariantOf<0>, Ignored, Live<Entity_Player>, VectorCopy)
LUA_CALLBACK(33, PrePlayerCollision, VariantOf<0>, DecideContact, Live<Entity_Player>, Live<Entity>, Bool)
LUA_CALLBACK(61, PostFireTear, NoFilter, Ignored, Live<Entity_Tear>)

// Item-pool picks: each returns the value the pick goes on with.
LUA_CALLBACK(20, GetCard, NoFilter, LastIntegerOr<1>, LiveRng, Int, Bool, Bool, Bool)
LUA_CALLBACK(62, PreGetCollectible, NoFilter, LastInteger<0>, Int, Bool, Unsigned)
LUA_CALLBACK(63, PostGetCollectible, NoFilter, LastInteger<0>, Int, Int, Bool, Unsigned)
LUA_CALLBACK(64, GetPill, NoFilter, LastInteger<0>, Unsigned)
LUA_CALLBACK(65, GetPillEffect, NoFilter, LastInteger<-1>, Int, Int)
LUA_CALLBACK(66, GetTrinket, NoFilter, LastInteger<0>, Int, RngCopy)

// Mod shaders: fills the parameters that the last answer names. Console: the last text answer
// to a command that nothing built in claimed.
LUA_CALLBACK(21, GetShaderParams, NoFilter, ShaderTable, Text, Hidden<ShaderParam*>, Hidden<int32_t>)
LUA_CALLBACK(22, ExecuteConCommand, NoFilter, LastText, Text, Text, Hidden<std::string&>)
